/*
 * While the kick overlay is active, the texts under it are searched for a pass request, and the
 * button whose label contains the requested name is pressed through the shared hand.
 */
#include "app/AutoplayKick.h"

#include <cctype>

#include "app/Autoplay.h"
#include "app/AutoplayGame.h"
#include "app/AutoplayScreen.h"
#include "engine/core/GameObject.h"

namespace kd::autoplay {

// Keeps what follows the fixed phrase up to the end of the line, less trailing non-letters: "Pass
// the ball to your Son!" gives "son".
std::string PassTarget(const std::string& line) {
    const std::string lower = Lower(line);
    const std::string asks = "pass the ball to your ";
    const size_t at = lower.find(asks);
    if (at == std::string::npos) return "";
    std::string who = lower.substr(at + asks.size());
    while (!who.empty() && !std::isalpha(static_cast<unsigned char>(who.back()))) who.pop_back();
    return who;
}

bool KickSkill::Act(Engine& engine, Hand& hand, double now, const std::function<void(const std::string&)>& say, int& presses) {
    GameObject* overlay = Find(engine, game::kKickControls);
    if (!overlay || !overlay->activeInHierarchy()) {
        asked_.clear();  // between kicks: the next line is news
        return false;
    }
    std::string line, who;
    for (const std::string& text : TextsUnder(*overlay)) {
        who = PassTarget(text);
        if (!who.empty()) {
            line = text;
            break;
        }
    }
    if (who.empty()) {
        // No request on screen: the pending press is dropped, yet true is returned so that the bot
        // keeps standing still.
        hand.Forget();
        return true;
    }
    if (line != asked_) {
        asked_ = line;
        say("the line says \"" + line + "\"");
    }
    for (GameObject* button : ButtonsUnder(*overlay)) {
        const std::string label = LabelOf(*button);
        if (Lower(label).find(who) == std::string::npos || !hand.CanPress(button)) continue;
        if (hand.Press(button, now)) {
            ++presses;
            say("kicked: pressed \"" + label + "\" (" + button->Path() + ")");
        }
        // Returns even if the press has not happened yet, so the same button is wanted again next
        // frame.
        return true;
    }
    hand.Forget();
    return true;
}

}  // namespace kd::autoplay
