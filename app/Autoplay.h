// The autoplay bot: plays a level the way a person would, through the input path only. It holds the
// touch-controls stick ("Horizontal" / "Vertical") and touches buttons that are visible and
// interactable on screen (pointer down and up through the event system); it never calls a game
// operation or writes a field.
//
// Every frame, before the engine steps, it looks at the screen the last frame left:
//   the success panel shows  -> won;  the failure panel shows -> lost;  over the budget -> lost
//   a button it knows shows  -> lets go of the stick and presses it after a short reaction time
//   the controls are off, a conversation is open or time stands still -> stands still
//   otherwise                -> walks to the nearest reachable objective (AutoplayRoute.h),
//                               steering relative to the main camera's heading
// Standing free to walk with no reachable objective for kNoObjectiveSeconds is lost too.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "app/AutoplayDance.h"
#include "app/AutoplayDog.h"
#include "app/AutoplayCutscene.h"
#include "app/AutoplayQuiz.h"
#include "app/AutoplayDrive.h"
#include "app/AutoplayKick.h"
#include "app/AutoplayRace.h"
#include "app/AutoplayRoute.h"
#include "app/AutoplaySprint.h"
#include "app/AutoplaySeek.h"

namespace kd::autoplay {
class CashMachineSkill;
}

namespace kd {
class Engine;
class GameObject;
}

namespace kd::autoplay {

// One line of the bot's trace (stderr in the app; tests collect them).
using Trace = std::function<void(const std::string&)>;

// The bot's hand on the touch screen: one finger for buttons, the thumb on the stick.
class Hand {
public:
    static constexpr float kReactionSeconds = 0.5f;  // a button has shown this long before it is pressed
    static constexpr float kTouchSeconds = 0.1f;     // how long the finger stays down

    Hand(Engine& engine, int64_t finger);
    // Holds the stick at `value` (-1..1 each, +y forward); zero lets go.
    void Stick(Vec2 value);
    // Whether a finger could press `button` now (shown, on screen, uncovered, interactable).
    bool CanPress(GameObject* button) const;
    // Asks to press `button`; call it every frame while the button is wanted. True in the frame
    // the finger goes down, once it has been wanted (and pressable) for the reaction time.
    bool Press(GameObject* button, double now);
    // Nothing is wanted this frame: the reaction to a button starts again next time.
    void Forget() { wanted_ = {}; }
    // Lifts the finger when its touch is over. Call first in every frame.
    void Tick(double now);
    bool FingerDown() const { return liftAt_ >= 0; }
    Vec2 StickHeld() const { return stick_; }

private:
    Engine& engine_;
    int64_t finger_;
    Handle wanted_;
    double wantedSince_ = 0;
    Vec2 touchAt_;
    double liftAt_ = -1;
    Vec2 stick_;
};

// Plays the level the gameplay scene opens, from the frame it appears.
class LevelBot {
public:
    enum class Outcome { Playing, Won, Lost };
    static constexpr float kNoObjectiveSeconds = 10;  // free to walk and nowhere to go: lost
    static constexpr float kStartSeconds = 30;        // the gameplay scene must appear within this
    static constexpr float kSkipAfterSeconds = 12;    // a skipped level with no instruction by then has none

    // `skip`: a level that is not built yet; instead of walking, the bot wins it with the
    // development key N, as a tester does (the run turns the development shortcuts on).
    // `watchCutscenes`: sit through cutscenes instead of skipping them.
    LevelBot(Engine& engine, int level, float budgetSeconds, Trace trace, bool skip = false, bool watchCutscenes = false);
    // Looks at the last frame and puts this frame's input in.
    Outcome Tick();
    Outcome outcome() const { return outcome_; }
    // Why the level was lost, in one line.
    const std::string& Reason() const { return reason_; }
    // Seconds from the first frame of the level to now (or to its end).
    double Seconds() const;

private:
    Outcome Play(double now);
    bool AnswerButtons(double now);
    bool StandStill() const;
    void Walk(const GameObject& player, double now);
    void PressSkipKey();
    Vec2 StickFor(Vec3 direction, const GameObject& player) const;
    Outcome End(Outcome outcome, const std::string& reason, double now);
    void Say(const std::string& line) const;

    Engine& engine_;
    int level_;
    float budget_;
    Trace trace_;
    Hand hand_;
    Walker walker_;
    KickSkill kick_;
    DanceSkill dance_;
    SeekSkill seek_;
    DogLead lead_;
    RaceSkill race_;
    Chauffeur chauffeur_;
    Sprinter sprinter_;  // the run button in a race
    Outcome outcome_ = Outcome::Playing;
    std::string reason_;
    bool started_ = false;
    double created_, start_ = 0, end_ = -1, freeSince_ = 0;
    int presses_ = 0;
    bool skip_ = false;
    int skipKeyFrames_ = 0;  // frames the development key has been held
    std::shared_ptr<CashMachineSkill> cashMachine_;
    Cutscene cutscene_;
    Quiz quiz_;
};

// Seconds as the trace writes them: "12.3 s".
std::string SecondsText(double seconds);

}  // namespace kd::autoplay
