#include "app/AutoplayRace.h"

#include <string_view>

#include "app/Autoplay.h"
#include "app/AutoplayGame.h"
#include "app/AutoplayScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace kd::autoplay {

namespace {

bool RaceInLevel(const Engine& engine) {
    bool found = false;
    engine.ForEachComponent(false, [&](Component* c) {
        found = std::string_view(c->TypeName()) == game::kRaceStarter;
        return !found;
    });
    return found;
}

// The Go button: a button on screen whose label says "Go".
GameObject* GoButton(const Engine& engine, const Hand& hand) {
    GameObject* go = nullptr;
    engine.ForEachComponent(false, [&](Component* c) {
        auto* button = dynamic_cast<Button*>(c);
        if (!button || Lower(LabelOf(*button->gameObject())).rfind("go", 0) != 0 || !hand.CanPress(button->gameObject())) return true;
        go = button->gameObject();
        return false;
    });
    return go;
}

}  // namespace

bool RaceSkill::Act(Engine& engine, Hand& hand, double now, const std::function<void(const std::string&)>& say, int& presses) {
    if (racing_ || !RaceInLevel(engine)) return false;
    // Go counts once play has begun, with the walking controls on; until then it waits.
    if (!Showing(engine, game::kControls)) return false;
    if (GameObject* go = GoButton(engine, hand)) {
        if (hand.Press(go, now)) {
            ++presses;
            racing_ = true;
            say("race: pressed \"" + LabelOf(*go) + "\" (" + go->Path() + "), sprinting for the finish");
        }
    }
    return true;
}

void RaceSkill::Legs(Engine& engine, Vec2 stick, double now, const std::function<void(const std::string&)>& say) {
    if (!racing_) return;
    Input& input = engine.input();
    if (jumpHeld_) {
        input.SetButton("Jump", false);
        jumpHeld_ = false;
    }
    GameObject* hint = Find(engine, game::kJumpHint);
    const bool hintShows = hint && hint->activeInHierarchy();
    if (hintShows && !hintSeen_) {
        input.SetButton("Jump", true);
        jumpHeld_ = true;
        say("race: the hint says \"" + LabelOf(*hint) + "\": jumped (" + std::to_string(++jumps_) + ")");
    }
    hintSeen_ = hintShows;
    // A run starts on the press with the stick forward and lapses when the stick turns; pressing it
    // again now and then keeps the sprint going.
    if (sprintHeld_ && now >= sprintAt_ + kSprintAgainSeconds) {
        input.SetButton("Sprint", false);
        sprintHeld_ = false;
    } else if (!sprintHeld_ && stick.y > kStickForward) {
        input.SetButton("Sprint", true);
        sprintHeld_ = true;
        sprintAt_ = now;
    }
}

void RaceSkill::Release(Engine& engine) {
    if (sprintHeld_) engine.input().SetButton("Sprint", false);
    if (jumpHeld_) engine.input().SetButton("Jump", false);
    sprintHeld_ = jumpHeld_ = false;
}

}  // namespace kd::autoplay
