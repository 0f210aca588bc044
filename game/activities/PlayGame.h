// The kick spot of the football level: while the player and the ball are both on it the kick buttons
// show and the line says whom to pass to; the player standing there sees the kick-spot view.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class FootBall;
class GameManager;

class PlayGame : public kd::Component {
    KD_COMPONENT(PlayGame)
public:
    kd::Ref<kd::GameObject> Controls;  // shown only while the player and the ball are at the spot
    kd::Ref<GameManager> GM;           // the level driver, found on start
    kd::Ref<FootBall> ft;              // the ball

    void Start() override;
    void Update() override;
    void OnTriggerStay(kd::Collider* other) override;
    void OnTriggerExit(kd::Collider* other) override;

    // Whom the line asks to pass to with `goalsLeft` goals still to score.
    static const char* PassLine(int goalsLeft);

private:
    friend struct PlayGameRegistration;
    bool playerIn = false;
    bool ballIn = false;
};

}  // namespace kinday
