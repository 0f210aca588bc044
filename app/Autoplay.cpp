/*
 * Plays one level by turning what the last frame left on screen into stick, touch and key input.
 * LevelBot::Tick is called once per frame; it lifts any finished touch, waits for the level to
 * appear and then hands over to Play. Play first looks for an ending, then gives buttons and the
 * special skills their turn, and moves the player only when none of them wants the frame. Buttons
 * and stick go through one shared Hand, whose reaction timer holds only while the same button is
 * asked for frame after frame. Every ending passes through End, which lets go of the movement
 * controls and fixes the outcome.
 */
#include "app/Autoplay.h"

#include <cmath>
#include <cstdio>

#include "app/AutoplayCashMachine.h"
#include "app/AutoplayGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

namespace kd::autoplay {

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// ---- the hand ----------------------------------------------------------------------------------

Hand::Hand(Engine& engine, int64_t finger) : engine_(engine), finger_(finger) {}

void Hand::Stick(Vec2 value) {
    // An unchanged value sends nothing, so the bot can ask for the same stick each frame; the axes
    // are taken to keep what they were last given.
    if (value.x == stick_.x && value.y == stick_.y) return;
    stick_ = value;
    engine_.input().SetAxis("Horizontal", value.x);
    engine_.input().SetAxis("Vertical", value.y);
}

// Accepts a null button and answers false, which lets callers pass the result of Find directly.
// Unlike Press it leaves the reaction timer alone.
bool Hand::CanPress(GameObject* button) const {
    UiSystem* ui = engine_.GetService<UiSystem>();
    Vec2 centre;
    std::string why;
    return ui && button && ui->Pressable(button, centre, why);
}

bool Hand::Press(GameObject* button, double now) {
    UiSystem* ui = engine_.GetService<UiSystem>();
    Vec2 centre;
    std::string why;
    if (FingerDown() || !ui || !button || !ui->Pressable(button, centre, why)) {
        // Any frame in which the button cannot be pressed clears the wait, so it must be pressable
        // without a break for the whole reaction time.
        Forget();
        return false;
    }
    if (wanted_ != button->GetHandle()) {
        wanted_ = button->GetHandle();
        wantedSince_ = now;
    }
    // A button first wanted at 10.0 s is touched in the first frame at or after 10.5 s and
    // released about 0.1 s later by Tick. A new button restarts the wait, and so does the Forget
    // after a touch.
    if (now - wantedSince_ < kReactionSeconds) return false;
    ui->PointerDown(finger_, centre);
    touchAt_ = centre;
    liftAt_ = now + kTouchSeconds;
    Forget();
    return true;
}

void Hand::Tick(double now) {
    if (liftAt_ < 0 || now < liftAt_) return;
    // Lifted at the point where it went down, so the touch is a tap and not a drag.
    if (UiSystem* ui = engine_.GetService<UiSystem>()) ui->PointerUp(finger_, touchAt_);
    liftAt_ = -1;
}

// ---- the level ---------------------------------------------------------------------------------

namespace {

constexpr int64_t kLevelFinger = 1;
constexpr int64_t kRunFinger = 2;
constexpr int64_t kLookFinger = 3;

// Unscaled time keeps running when timeScale is 0, so the bot can still react to a button on a
// paused screen, and the pause counts against the budget.
double Now(Engine& engine) { return engine.clock().unscaledTime; }

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

Body BodyOf(const GameObject& player) {
    Body body{player.Position()};
    // A player without a CharacterController keeps the default radius and height of Body.
    if (auto mover = player.GetComponent<CharacterController>()) {
        body.radius = mover->radius;
        body.height = mover->height;
    }
    return body;
}

}  // namespace

// The cash machine's trace callback captures this, so a LevelBot must stay at the address where it
// was built and not be copied or moved.
LevelBot::LevelBot(Engine& engine, int level, float budgetSeconds, Trace trace, bool skip, bool watchCutscenes)
    : engine_(engine), level_(level), budget_(budgetSeconds), trace_(std::move(trace)), hand_(engine, kLevelFinger),
      chauffeur_(engine), sprinter_(engine, kRunFinger, kLookFinger), created_(Now(engine)), skip_(skip),
      cashMachine_(std::make_shared<CashMachineSkill>(engine, [this](const std::string& l) { Say(l); })),
      cutscene_(watchCutscenes) {}

double LevelBot::Seconds() const { return (end_ >= 0 ? end_ : Now(engine_)) - start_; }

void LevelBot::Say(const std::string& line) const {
    if (trace_) trace_("[" + SecondsText(Seconds()) + "] " + line);
}

LevelBot::Outcome LevelBot::Tick() {
    const double now = Now(engine_);
    // Comes before the outcome check so that a finger still down when the level ends is lifted on
    // a later Tick.
    hand_.Tick(now);
    if (outcome_ != Outcome::Playing) return outcome_;
    if (!started_) {
        if (engine_.scenes().CurrentName() == game::kGameplayScene && Find(engine_, game::kPlayer)) {
            started_ = true;
            start_ = freeSince_ = now;
            Say("level " + std::to_string(level_) + " began");
        } else if (now - created_ > kStartSeconds) {
            // Counting from the bot's creation makes the reported time the length of the wait.
            start_ = created_;
            return End(Outcome::Lost, "the gameplay scene did not start within " + SecondsText(kStartSeconds), now);
        }
        return outcome_;
    }
    return Play(now);
}

LevelBot::Outcome LevelBot::Play(double now) {
    if (skipKeyFrames_ == 1) PressSkipKey();  // lets go of the key, whatever the level does next
    // Success is tested before failure and both before the budget, so a win that shows in the
    // frame where time runs out is still a win.
    for (const GameThing& panel : game::kSuccess)
        if (Showing(engine_, panel)) return End(Outcome::Won, "", now);
    if (Showing(engine_, game::kFailure)) return End(Outcome::Lost, "the failure panel showed", now);
    GameObject* player = Find(engine_, game::kPlayer);
    if (player && player->activeInHierarchy()) walker_.Observe(engine_, *player, BodyOf(*player), now);
    if (now - start_ > budget_) {
        const std::string doing = walker_.Target().empty() ? "" : " (walking to " + walker_.Target() + ")";
        return End(Outcome::Lost, "time-out after " + SecondsText(budget_) + doing, now);
    }
    const auto say = [this](const std::string& line) { Say(line); };
    // The chain stops at the first taker, so its order is the priority and one skill at most acts
    // per frame. A finger already down comes first: nothing else may start until that touch is
    // over.
    const bool answering = hand_.FingerDown() || AnswerButtons(now) || cashMachine_->Tick(now) ||
                           kick_.Act(engine_, hand_, now, say, presses_) || dance_.Act(engine_, hand_, now, say, presses_) ||
                           race_.Act(engine_, hand_, now, say, presses_);
    if (!answering) hand_.Forget();  // nothing wanted: the reaction to a button starts again
    seek_.Watch(engine_, say);
    // A level that is not built may start in the car or with other controls: it is skipped once its
    // instruction is answered (or a level without one has had time to show it), while time runs.
    const bool opened = presses_ > 0 || now - start_ > kSkipAfterSeconds;
    if (skip_ && !answering && opened && engine_.clock().timeScale != 0) {
        PressSkipKey();
    } else if (!answering && !skip_ && chauffeur_.Drive(now)) {
        hand_.Stick({0, 0});
        // Time spent driving must not count as standing free without an objective. The branches
        // below reset the same timer for the same reason.
        freeSince_ = now;
    } else if (answering || StandStill() || !player || !player->activeInHierarchy()) {
        chauffeur_.LetGo();
        hand_.Stick({0, 0});
        sprinter_.Release();
        walker_.Pause();
        freeSince_ = now;
    } else if (!skip_) {
        Vec3 afterDog;
        if (lead_.Follow(engine_, *player, afterDog, say)) {
            // A zero direction means waiting for the dog: the stick is released, but Follow still
            // owns the frame and Walk is not called.
            hand_.Stick(Vec3::Magnitude(afterDog) > 0 ? StickFor(afterDog, *player) : Vec2{0, 0});
            freeSince_ = now;
        } else {
            Walk(*player, now);
        }
    }
    // Placed after the branches because it needs the stick as decided for this frame.
    race_.Legs(engine_, hand_.StickHeld(), now, say);
    for (const std::string& event : walker_.TakeEvents()) Say(event);
    for (const std::string& event : chauffeur_.TakeEvents()) Say(event);
    // Walk may have ended the level through End, so the member is returned and not a fixed
    // Playing.
    return outcome_;
}

// Presses the first known button that shows. True while one shows (the bot waits on it).
bool LevelBot::AnswerButtons(double now) {
    for (const Answer& answer : game::kAnswers) {
        GameObject* button = Find(engine_, answer.button);
        // Also skips a null button, which is why Path() can be called below. The first pressable
        // entry of kAnswers wins, and returning true during its reaction time keeps the bot
        // standing.
        if (!hand_.CanPress(button)) continue;
        if (hand_.Press(button, now)) {
            ++presses_;
            Say("pressed " + std::string(answer.what) + " (" + button->Path() + ")");
        }
        return true;
    }
    const auto say = [this](const std::string& line) { Say(line); };
    if (cutscene_.Answer(engine_, hand_, now, say, presses_) || quiz_.Answer(engine_, hand_, now, say, presses_)) return true;
    return false;
}

bool LevelBot::StandStill() const {
    return !Showing(engine_, game::kControls) || Showing(engine_, game::kConversation) ||
           engine_.clock().timeScale == 0;
}

void LevelBot::Walk(const GameObject& player, double now) {
    const Vec3 direction = walker_.Walk(engine_, BodyOf(player), now);
    const bool going = Vec3::Magnitude(direction) > 0;
    const Vec2 stick = going ? StickFor(direction, player) : Vec2{0, 0};
    hand_.Stick(stick);
    const GameObject* camera = Find(engine_, game::kCamera);
    sprinter_.Tick(player, camera && camera->activeInHierarchy() ? camera : nullptr, direction, stick, now);
    // A target with no direction still counts as having somewhere to go. With neither since 40 s,
    // the level is lost in the first frame past 50 s.
    if (going || !walker_.Target().empty()) freeSince_ = now;
    else if (now - freeSince_ > kNoObjectiveSeconds)
        End(Outcome::Lost, "no reachable objective for " + SecondsText(kNoObjectiveSeconds) + ": " + walker_.Blocked(), now);
}

// One frame down, then up: the level driver wins the level while the key is held, so holding it
// longer would win it again.
void LevelBot::PressSkipKey() {
    if (skipKeyFrames_ > 1) return;  // once per level
    // The counter runs 0, 1, 2: at 0 the key goes down, at 1 the start of the next Play releases
    // it, and at 2 the guard above ignores further calls.
    engine_.input().SetKey(game::kSkipKey, skipKeyFrames_ == 0);
    if (skipKeyFrames_ == 0) Say(std::string("skipped the level with the development key ") + game::kSkipKey);
    ++skipKeyFrames_;
}

// The player walks in the camera's heading while the stick is held, so a world direction becomes
// the stick deflection along the camera's right and forward.
Vec2 LevelBot::StickFor(Vec3 direction, const GameObject& player) const {
    const GameObject* camera = Find(engine_, game::kCamera);
    const GameObject& frame = camera && camera->activeInHierarchy() ? *camera : player;
    Vec3 forward = Flat(frame.Forward()), right = Flat(frame.Right());
    // A camera looking straight down has almost no horizontal forward and cannot give a heading,
    // so the player's own is used.
    if (Vec3::Magnitude(forward) < 1e-3f || Vec3::Magnitude(right) < 1e-3f) {
        forward = Flat(player.Forward());
        right = Flat(player.Right());
    }
    // With the camera facing +x and its right along -z, a direction of +x gives (0, 1), full
    // forward, and -z gives (1, 0), full right. The result is then scaled to length 1, so the bot
    // walks at full deflection.
    Vec2 stick{Vec3::Dot(direction, Vec3::Normalized(right)), Vec3::Dot(direction, Vec3::Normalized(forward))};
    const float length = Vec2::Magnitude(stick);
    return length > 1e-3f ? stick * (1.0f / length) : Vec2{0, 0};
}

LevelBot::Outcome LevelBot::End(Outcome outcome, const std::string& reason, double now) {
    outcome_ = outcome;
    reason_ = reason;
    // Set before the closing Say, since Seconds() measures to end_ from here on and the reported
    // time no longer grows.
    end_ = now;
    hand_.Stick({0, 0});
    race_.Release(engine_);
    chauffeur_.LetGo();
    sprinter_.Release();
    std::string reached;
    for (const std::string& name : walker_.Reached()) reached += (reached.empty() ? "" : ", ") + name;
    const std::string summary = std::to_string(walker_.Reached().size()) + " objective(s) reached" +
                                (reached.empty() ? "" : " (" + reached + ")") + ", " + std::to_string(presses_) + " button(s) pressed";
    Say((outcome == Outcome::Won ? "won level " : "lost level ") + std::to_string(level_) + " after " + SecondsText(Seconds()) +
        ": " + summary);
    return outcome_;
}

}  // namespace kd::autoplay
