// Raises the stored progress when a level is completed. Lives on the gameplay driver's object; the
// driver calls it when the player goes on to the next level, or home, after a success.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace kinday {

class CLProgress : public kd::Component {
    KD_COMPONENT(CLProgress)
public:
    // Stores currentLevel + 1 under `key`, then raises "SavedLevel" to it when that is larger.
    // No upper bound: completing the last level (29) stores 30.
    void UpdateLevel(std::string key, int currentLevel);
};

}  // namespace kinday
