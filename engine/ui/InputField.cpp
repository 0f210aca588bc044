/*
 * Holds UTF-8 text and mirrors it to a label and a placeholder. Append and Backspace each build a
 * whole new string and pass it to SetText, which cuts it to the limit, stores it, syncs the
 * graphics and then notifies handlers. Awake and writes to the registered text field go straight
 * to Sync, so they fire no event.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/UiSystem.h"

namespace kd {

KD_REGISTER_DERIVED(InputField, Selectable) {
    t.Field("text", &InputField::text).afterSet = [](void* i) { static_cast<InputField*>(i)->Sync(); };
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    EventField(t, "onValueChanged", &InputField::onValueChanged);
    EventField(t, "onEndEdit", &InputField::onEndEdit);
    t.Op("SetText", &InputField::SetText);
}

namespace {
// The first `limit` code points of `s` (all of it when limit <= 0).
std::string Limit(const std::string& s, int limit) {
    if (limit <= 0) return s;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes 10xxxxxx continue a code point and are not counted, so the cut lands on a lead
        // byte. With limit 2, the bytes 61 C3 A9 62 are cut at index 3.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && count++ == limit) return s.substr(0, i);
    }
    return s;
}
}  // namespace

void InputField::SetText(const std::string& value) {
    const std::string limited = Limit(value, characterLimit);
    // Compared after the cut, so typing into a full field fires nothing.
    if (limited == text) return;
    text = limited;
    Sync();
    onValueChanged.Invoke(this, "onValueChanged", text);
}

void InputField::Append(const std::string& typed) {
    if (IsInteractable()) SetText(text + typed);
}

void InputField::Backspace() {
    if (!IsInteractable() || text.empty()) return;
    // Steps back over continuation bytes, so a multi-byte character goes as a whole.
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    SetText(text.substr(0, cut));
}

void InputField::EndEdit() { onEndEdit.Invoke(this, "onEndEdit", text); }

bool InputField::isFocused() const {
    const UiSystem* ui = UiSystem::Get();
    return ui && ui->currentSelected() == gameObject();
}

void InputField::Awake() { Sync(); }

void InputField::Sync() {
    if (Text* t = textComponent.Get()) t->text = text;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

}  // namespace kd
