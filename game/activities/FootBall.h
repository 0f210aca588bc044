// The ball of the football level: the two kick sequences (to the daughter, to the son), the goal and
// save counters on the instruction line, and the rules that win or lose the level when the ball
// meets the goal or the keeper.
#pragma once

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class FootBall : public kd::Component {
    KD_COMPONENT(FootBall)
public:
    kd::Ref<kd::GameObject> Daughter;          // target of FatherToDaughter
    kd::Ref<kd::GameObject> Son;               // target of FatherToSon
    kd::Ref<kd::GameObject> KickControls;      // hidden during a kick, shown after the reset
    kd::Ref<kd::GameObject> Player;            // the kicker, GM.Player
    kd::Asset<kd::AnimationClip> kick;         // names the kicking state
    kd::Ref<GameManager> GM;                   // the level driver, found on start
    ObjectList Cameras;                        // 0: at the spot, 1: watching the kick, 2: following the ball
    kd::Ref<kd::Text> Ins;                     // the instruction line
    kd::Ref<kd::GameObject> Win;               // the goal banner
    kd::Ref<kd::GameObject> Defended;          // the save banner
    kd::Ref<kd::GameObject> Keeper;            // has an Animator; so has its first child
    kd::Ref<kd::GameObject> KeeperPosition;    // scene data only
    kd::Ref<kd::GameObject> FootballPosition;  // where the ball goes back after each kick
    int TotalChances = 0;                      // kicks left, scored or saved
    int count = 0;                             // goals still to score

    static constexpr int kGoals = 4;
    static constexpr float kWindUpSeconds = 1.4f;
    static constexpr float kFlightSeconds = 4.0f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kBannerSeconds = 3.0f;
    static constexpr float kPushWest = 3000;
    static constexpr float kPushSide = 300;  // north for the daughter, south for the son
    static constexpr float kPushUp = 450;
    static constexpr float kDaughterSpin = 300 * 100;
    static constexpr float kSonSpin = 30 * 10;

    void Start() override;
    void OnCollisionEnter(const kd::Collision& collision) override;

    void FatherToDaughter();
    void FatherToSon();
    kd::Routine FatherKickingDaughter();
    kd::Routine FatherKickingSon();
    kd::Routine abc();

    // The counter line: goals still to score, then kicks left.
    std::string CounterLine() const;
    // The level has been won or lost: the ball's rules are done.
    bool Over() const { return over_; }

private:
    friend struct FootBallRegistration;
    kd::Routine Kick(kd::GameObject* target, float side, float spin);
    bool StartKick();

    bool hit = false;        // a kick is in flight and has not scored yet
    bool kicking_ = false;  // a kick runs, from the button to the reset
    bool over_ = false;
};

}  // namespace kinday
