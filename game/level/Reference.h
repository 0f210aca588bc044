// A marker holding the level driver, for components that look for it instead of the driver.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class GameManager;

class Reference : public kd::Component {
    KD_COMPONENT(Reference)
public:
    kd::Ref<GameManager> GM;  // the level driver
};

}  // namespace kinday
