/*
 * Offers the caller's Hand the first pressable button of the dance overlay, one button per call.
 */
#include "app/AutoplayDance.h"

#include "app/Autoplay.h"
#include "app/AutoplayGame.h"
#include "app/AutoplayScreen.h"
#include "engine/core/GameObject.h"

namespace kd::autoplay {

bool DanceSkill::Act(Engine& engine, Hand& hand, double now, const std::function<void(const std::string&)>& say, int& presses) {
    GameObject* overlay = Find(engine, game::kDanceButtons);
    if (!overlay || !overlay->activeInHierarchy()) return false;
    for (GameObject* button : ButtonsUnder(*overlay)) {
        if (!hand.CanPress(button)) continue;
        if (hand.Press(button, now)) {
            ++presses;
            say("danced: pressed \"" + LabelOf(*button) + "\" (" + button->Path() + ")");
        }
        // Returned even when Press did not go through yet, so the bot stays on this button and no
        // later one is tried in the same call.
        return true;
    }
    return false;
}

}  // namespace kd::autoplay
