// Brings a list of students on one a second, in order, so that they file into the school.
#pragma once

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class StudentsEnterSchool : public kd::Component {
    KD_COMPONENT(StudentsEnterSchool)
public:
    ObjectList Students;  // activated one by one
    int count = 0;        // the next student to activate

    static constexpr float kInterval = 1.0f;

    void Start() override;
    kd::Routine OnObj();
};

}  // namespace kinday
