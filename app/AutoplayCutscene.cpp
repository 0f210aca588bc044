/*
 * Looks the skip control up on each call, then either presses it through the caller's Hand or only
 * notes it.
 */
#include "app/AutoplayCutscene.h"

#include "app/Autoplay.h"
#include "app/AutoplayGame.h"
#include "engine/core/GameObject.h"

namespace kd::autoplay {

bool Cutscene::Answer(const Engine& engine, Hand& hand, double now, const Say& say, int& presses) {
    GameObject* skip = Find(engine, game::kCutsceneSkip.button);
    if (!hand.CanPress(skip)) {
        noted_ = {};
        return false;
    }
    if (watch_) {
        // The stored handle limits the note to one per showing; it is cleared above once the
        // control cannot be pressed.
        if (noted_ != skip->GetHandle()) say("watching the cutscene");
        noted_ = skip->GetHandle();
        return false;
    }
    if (hand.Press(skip, now)) {
        ++presses;
        say("pressed " + std::string(game::kCutsceneSkip.what) + " (" + skip->Path() + ")");
    }
    return true;
}

}  // namespace kd::autoplay
