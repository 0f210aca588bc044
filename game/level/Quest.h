// The per-level instruction texts, indexed by level (0 to 29). Data only: the level driver types
// `LevelStatements[Level]` into the instruction panel.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace kinday {

class Quest : public kd::Component {
    KD_COMPONENT(Quest)
public:
    std::vector<std::string> LevelStatements;
};

}  // namespace kinday
