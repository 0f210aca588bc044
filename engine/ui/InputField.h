// A one-line text entry. Pressing it selects it; while selected, the UI service's TypeText /
// Backspace / Submit edit it (the platform layer feeds them from the keyboard or the on-screen one).
// The text shows in textComponent; the placeholder shows while the text is empty.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace kd {

class InputField : public Selectable {
    KD_COMPONENT(InputField)
public:
    std::string text;              // UTF-8
    int characterLimit = 0;        // most code points accepted; 0: no limit
    Ref<Text> textComponent;       // shows the text; may be empty
    Ref<Graphic> placeholder;      // enabled while the text is empty; may be empty
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;  // Submit, or the selection moving elsewhere

    // Replaces the text (cut to the limit); handlers fire when it changes.
    void SetText(const std::string& value);
    // Appends typed text at the end, up to the limit.
    void Append(const std::string& typed);
    // Removes the last code point.
    void Backspace();
    void EndEdit();
    bool isFocused() const;

    // Shows the text in textComponent and the placeholder when empty (after direct field writes).
    void Sync();
    void Awake() override;
};

}  // namespace kd
