// A marker the scene data may carry on the people of a level; it does nothing by itself.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class PickPeople : public kd::Component {
    KD_COMPONENT(PickPeople)
};

}  // namespace kinday
