// Changing clothes: walking in blinks the eyes over "Changing Uniform..." and the player comes out
// in the school uniform or, with HomeDress, in the home dress (level 15) or the home clothes (any
// other level); then the next place appears.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace kinday {

class GameManager;

class ChangeUniform : public kd::Component {
    KD_COMPONENT(ChangeUniform)
public:
    std::string Info;                // objective hint written on start; empty leaves the line
    kd::Ref<GameManager> GM;         // found on start
    kd::Ref<kd::GameObject> Next;    // the next place, activated at the end
    bool HomeDress = false;          // out of the uniform instead of into it

    static constexpr const char* kStatement = "Changing Uniform...";
    static constexpr float kBeforeBlink = 1.0f;
    static constexpr float kStatementSeconds = 2.0f;
    static constexpr float kEyesClosed = 2.0f;  // from the blink's start to the change
    static constexpr int kHomeDressLevel = 15;  // the only level whose home dress is the third set

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;

    kd::Routine ChangingUniform();
};

}  // namespace kinday
