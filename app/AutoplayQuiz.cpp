/*
 * Works the classroom screens by finding the lesson pages, the prompt and the test sheets through
 * registered fields, then pressing one suitable button through the shared hand. Answer tries a
 * lesson first and a test sheet second. Both take the first active object of their list, trace its
 * text once per change through the shared read_ handle, and return true while they have a button
 * to wait on. The handle of the last answer is carried from frame to frame, so that a greyed-out
 * button can be reported as wrong.
 */
#include "app/AutoplayQuiz.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace kd::autoplay {

namespace {

// The objects of the list field `field` of the first active component of type `type`.
std::vector<GameObject*> ListOf(const Engine& engine, const GameField& list) {
    std::vector<GameObject*> out;
    // The callback returns true to go on and false to stop. The first active component of the type
    // ends the search even if its field is missing or is not an array of object references; the
    // list is then empty.
    engine.ForEachComponent(false, [&](Component* c) {
        if (std::string_view(c->TypeName()) != list.type || !c->IsActiveAndEnabled()) return true;
        const FieldInfo* field = c->Info() ? c->Info()->FindField(list.field) : nullptr;
        if (!field || field->type->kind != Kind::Array || field->type->element->kind != Kind::ObjectRef) return false;
        void* array = field->address(c);
        // Empty references and objects of another type go in as null instead of being skipped,
        // because Lesson picks the prompt's button by its index and a gap would shift it.
        for (size_t i = 0; i < field->type->size(array); ++i)
            out.push_back(dynamic_cast<GameObject*>(static_cast<RefBase*>(field->type->at(array, i))->GetObject()));
        return false;
    });
    return out;
}

GameObject* Showing(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects)
        if (o && o->activeInHierarchy()) return o;
    return nullptr;
}

// Walks up from the text and stops before `root`, so a Button on `root` itself does not hide the
// texts below it.
bool InsideButton(const GameObject* o, const GameObject* root) {
    for (; o && o != root; o = o->Parent())
        if (o->GetComponent<Button>()) return true;
    return false;
}

// What a player reads on `root`: its texts that are not button labels, in order.
std::string Reading(GameObject* root) {
    std::string out;
    for (Text* t : root->GetComponentsInChildren<Text>())
        if (!InsideButton(t->gameObject(), root) && !t->text.empty()) out += (out.empty() ? "" : " ") + t->text;
    // A page without readable text is traced by its object name.
    return out.empty() ? root->name : out;
}

std::string Label(GameObject* button) {
    auto text = button->GetComponentInChildren<Text>();
    return text && !text->text.empty() ? text->text : button->name;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::vector<GameObject*> Buttons(GameObject* root, const Hand& hand) {
    std::vector<GameObject*> out;
    for (Button* b : root->GetComponentsInChildren<Button>())
        if (hand.CanPress(b->gameObject())) out.push_back(b->gameObject());
    return out;
}

}  // namespace

bool Quiz::Answer(const Engine& engine, Hand& hand, double now, const Say& say, int& presses) {
    // Lesson also returns false when a page shows but has no button to press, so the sheet still
    // gets its turn in that frame.
    return Lesson(engine, hand, now, say, presses) || Sheet(engine, hand, now, say, presses);
}

// Returns true whether or not the press happened this frame, because the callers use the result to
// say that a button is being waited on. The count and the trace change only on a real press.
bool Quiz::Press(Hand& hand, GameObject* button, double now, const Say& say, const std::string& what, int& presses) {
    if (hand.Press(button, now)) {
        ++presses;
        say("pressed " + what + " (" + button->Path() + ")");
    }
    return true;
}

bool Quiz::Lesson(const Engine& engine, Hand& hand, double now, const Say& say, int& presses) {
    GameObject* page = Showing(ListOf(engine, game::kLessonPages));
    if (!page) return false;
    // Comparing handles keeps the trace to one line per page. Sheet writes the same handle, so a
    // page that comes back after a sheet is traced again.
    if (read_ != page->GetHandle()) {
        read_ = page->GetHandle();
        say("read the page \"" + Reading(page) + "\"");
    }
    const std::vector<GameObject*> prompt = ListOf(engine, game::kLessonPrompt);
    // The button is entry 2, so the list needs at least three entries; a shorter one gives null.
    GameObject* next = prompt.size() > game::kLessonPromptButton ? prompt[game::kLessonPromptButton] : nullptr;
    if (hand.CanPress(next)) return Press(hand, next, now, say, "the page's \"" + Label(next) + "\"", presses);
    // The last page's own buttons: the one that says the player is ready.
    for (GameObject* button : Buttons(page, hand))
        if (Lower(Label(button)).find(game::kReadyWord) != std::string::npos)
            return Press(hand, button, now, say, "\"" + Label(button) + "\"", presses);
    return false;
}

bool Quiz::Sheet(const Engine& engine, Hand& hand, double now, const Say& say, int& presses) {
    GameObject* sheet = Showing(ListOf(engine, game::kTestSheets));
    if (!sheet) return false;
    if (read_ != sheet->GetHandle()) {
        read_ = sheet->GetHandle();
        say("read the question \"" + Reading(sheet) + "\"");
    }
    // The last answer is judged once the finger is up. A button that is no longer interactable is
    // traced as wrong. The handle is then cleared, as it is when the button is gone or belongs to
    // another sheet, so the line is not repeated every frame.
    if (auto* last = dynamic_cast<GameObject*>(Object::Resolve(answered_)); last && !hand.FingerDown()) {
        auto button = last->GetComponent<Button>();
        if (button && !button->interactable) say("\"" + Label(last) + "\" was wrong; trying another");
        if (!button || !button->interactable || !last->IsChildOf(sheet)) answered_ = {};
    }
    const std::vector<GameObject*> answers = Buttons(sheet, hand);
    if (answers.empty()) return false;
    // The first button that can be pressed is taken, and answered_ plays no part in the choice:
    // moving on to another answer rests on CanPress turning down the one already tried.
    GameObject* answer = answers.front();
    if (hand.Press(answer, now)) {
        ++presses;
        answered_ = answer->GetHandle();
        say("answered \"" + Label(answer) + "\" (" + answer->Path() + ")");
    }
    return true;
}

}  // namespace kd::autoplay
