/*
 * Gathers what is visible beneath an object by listing its child components and dropping those on
 * inactive objects. LabelOf builds on TextsUnder and takes the first entry.
 */
#include "app/AutoplayScreen.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace kd::autoplay {

std::vector<std::string> TextsUnder(const GameObject& root) {
    std::vector<std::string> texts;
    for (Text* text : root.GetComponentsInChildren<Text>())
        if (text->gameObject()->activeInHierarchy() && text->Enabled()) texts.push_back(text->text);
    return texts;
}

// Only the object's active state is tested here, so a button whose component is disabled is still
// listed, whereas a disabled label is left out above.
std::vector<GameObject*> ButtonsUnder(const GameObject& root) {
    std::vector<GameObject*> buttons;
    for (Button* button : root.GetComponentsInChildren<Button>())
        if (button->gameObject()->activeInHierarchy()) buttons.push_back(button->gameObject());
    return buttons;
}

std::string LabelOf(const GameObject& button) {
    const std::vector<std::string> texts = TextsUnder(button);
    return texts.empty() ? "" : texts.front();
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, which non-ASCII bytes become
    // where char is signed, hence the cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace kd::autoplay
