// What the bot reads off the screen: the labels and lines under an overlay, and its buttons.
#pragma once

#include <string>
#include <vector>

namespace kd {
class GameObject;
}

namespace kd::autoplay {

// The texts of the active labels under `root`, in scene order.
std::vector<std::string> TextsUnder(const GameObject& root);
// The active objects under `root` that carry a button, in scene order.
std::vector<GameObject*> ButtonsUnder(const GameObject& root);
// The text of the first active label on or under `button` ("" when none).
std::string LabelOf(const GameObject& button);
// `text` in lower case (ASCII).
std::string Lower(std::string text);

}  // namespace kd::autoplay
