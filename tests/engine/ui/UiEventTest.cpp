/*
 * Feeds pointer and keyboard input into the UI and checks which object receives it and what
 * happens to handlers, selection and tints. A test builds a canvas tree through UiHarness,
 * attaches handlers that count or record, and sends presses by screen position. A press goes from
 * the topmost graphic under the pointer up through its parents to a component that handles it, as
 * far as groups and enabled states allow. Two small components help: one offers named operations
 * to handlers bound in scene text, the other writes drag callbacks to a list owned by the test.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiHarness.h"

namespace kd {

// An operation target for scene-bound handlers.
class UiTestCounter : public Component {
    KD_COMPONENT(UiTestCounter)
public:
    // Adds up over calls, so it shows how often an operation ran: two calls with 5 leave 10.
    int total = 0;
    // Keeps only the latest value, so a test has to look at it after each tap.
    bool lastFlag = false;
    void Add(int n) { total += n; }
    void Flag(bool on) { lastFlag = on; }
};

// Scene text finds the operations by these strings. A handler that names anything else, such as
// NoSuchOp further down, cannot be resolved.
KD_REGISTER(UiTestCounter) {
    t.Field("total", &UiTestCounter::total);
    t.Op("Add", &UiTestCounter::Add);
    t.Op("Flag", &UiTestCounter::Flag);
}

}  // namespace kd

namespace kd::test {
namespace {

// Overrides the drag callbacks and nothing else, so presses inside it remain free to become clicks
// of a button.
class DragRecorder : public Component {
    KD_COMPONENT(DragRecorder)
public:
    // Owned by the test. It must be set before the first drag, since the callbacks write through
    // it without checking.
    std::vector<std::string>* log = nullptr;
    void OnBeginDrag(const PointerEvent&) override { log->push_back("begin:" + gameObject()->name); }
    void OnDrag(const PointerEvent&) override { log->push_back("drag:" + gameObject()->name); }
    void OnEndDrag(const PointerEvent&) override { log->push_back("end:" + gameObject()->name); }
};

TEST(UiEventTest, ClickFiresOnPressAndReleaseOnTheSameButton) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    Button* a = h.Widget(canvas, "A", {100, 100}, {300, 200})->AddComponent<Button>();
    Button* b = h.Widget(canvas, "B", {400, 100}, {600, 200})->AddComponent<Button>();
    int clicksA = 0, clicksB = 0;
    a->onClick.AddListener(nullptr, [&] { ++clicksA; });
    b->onClick.AddListener(nullptr, [&] { ++clicksB; });

    h.Tap({200, 150});
    EXPECT_EQ(clicksA, 1);
    // Pressed on A, released on B: neither clicks.
    h.ui->PointerDown(0, {200, 150});
    // Down and up both come before the Step, so the pair has to be judged by where each happened
    // and not by which frame it fell in.
    h.ui->PointerUp(0, {500, 150});
    h.Step();
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    // Outside both.
    h.Tap({700, 600});
    // The sum still stands at the one click from the first tap.
    EXPECT_EQ(clicksA + clicksB, 1);
}

TEST(UiEventTest, PressOnAChildGraphicReachesTheButton) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    GameObject* buttonObject = h.Widget(canvas, "Ok", {100, 100}, {300, 200});
    Button* button = buttonObject->AddComponent<Button>();
    GameObject* icon = h.Widget(buttonObject, "Icon", {10, 10}, {60, 60});  // relative to the button's rect
    // The label is as large as the button and lies over its image, but it takes no raycasts, so a
    // press at (250, 180) goes to the image beneath.
    auto* label = h.Widget(buttonObject, "Label", {0, 0}, {200, 100}, false)->AddComponent<Text>();
    label->text = "OK";
    int clicks = 0;
    button->onClick.AddListener(nullptr, [&] { ++clicks; });

    h.Tap({130, 130});  // on the icon
    h.Tap({250, 180});  // on the label (not a raycast target) over the button's own image
    EXPECT_EQ(clicks, 2);
    // The hit test names the graphic it struck. Finding the button is a separate step up through
    // the parents, which is why the tap on the icon counted as a click.
    EXPECT_EQ(h.ui->Raycast({130, 130}), icon);
}

// A button inside a panel with a group; a full-screen background button sits behind the panel.
struct GroupCase {
    const char* name;
    // When false, presses are refused but, by this flag alone, still kept from what lies behind.
    bool interactable;
    // When false, the group drops out of the hit test and the press goes on to what lies behind,
    // whatever interactable says.
    bool blocksRaycasts;
    // Expected counts after one tap. At most one of the two is 1, as a press goes to a single
    // button or to none.
    int buttonClicks;
    int backgroundClicks;
};

TEST(UiEventTest, PanelGroupsDecideWhoGetsThePress) {
    const GroupCase cases[] = {
        {"accepting", true, true, 1, 0},
        {"refusing input swallows the press", false, true, 0, 0},
        {"not blocking lets it through", true, false, 0, 1},
        {"refusing and not blocking", false, false, 0, 1},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness h;
        GameObject* canvas = h.MakeCanvas();
        // First under the canvas and so behind the panel: it gets only what the panel lets
        // through.
        Button* background = h.Widget(canvas, "Background", {0, 0}, {1280, 720})->AddComponent<Button>();
        GameObject* panel = h.Widget(canvas, "Panel", {50, 50}, {650, 650}, false);
        auto* outer = panel->AddComponent<CanvasGroup>();
        GameObject* inner = h.Widget(panel, "Inner", {0, 0}, {600, 600}, false);
        auto* group = inner->AddComponent<CanvasGroup>();  // nested: the outer one accepts, this one decides
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocksRaycasts;
        // Panel and Inner both start at (50, 50), so the button covers 100..300 x 100..200 and the
        // tap lands in its centre.
        Button* button = h.Widget(inner, "Button", {50, 50}, {250, 150})->AddComponent<Button>();
        int clicks = 0, behind = 0;
        button->onClick.AddListener(nullptr, [&] { ++clicks; });
        background->onClick.AddListener(nullptr, [&] { ++behind; });
        // Rules out the outer group as the cause of a refusal: it still has its default of
        // accepting.
        ASSERT_TRUE(outer->interactable);

        h.Tap({200, 150});
        EXPECT_EQ(clicks, c.buttonClicks);
        EXPECT_EQ(behind, c.backgroundClicks);
        // The selection follows only presses that were accepted.
        EXPECT_EQ(h.ui->currentSelected() == button->gameObject(), c.buttonClicks == 1);
    }
}

TEST(UiEventTest, OuterGroupRefusingInputWinsOverAnInnerOneAccepting) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    GameObject* panel = h.Widget(canvas, "Panel", {0, 0}, {1280, 720});
    panel->AddComponent<CanvasGroup>()->interactable = false;
    GameObject* inner = h.Widget(panel, "Inner", {0, 0}, {1280, 720}, false);
    // Accepting here does not lift the refusal above. The groups up the chain must all accept.
    inner->AddComponent<CanvasGroup>()->interactable = true;
    Button* button = h.Widget(inner, "Button", {100, 100}, {300, 200})->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener(nullptr, [&] { ++clicks; });
    h.Tap({200, 150});
    EXPECT_EQ(clicks, 0);
    // The button's own flag was not touched; the answer takes the groups above it into account.
    EXPECT_FALSE(button->IsInteractable());
    // A group that ignores its parents opts out of the outer refusal.
    inner->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    // The chain now ends at Inner, which accepts, so the same tap goes through.
    h.Tap({200, 150});
    EXPECT_EQ(clicks, 1);
}

TEST(UiEventTest, HiddenButtonsTakeNoPress) {
    // Each value takes away one condition for a press: an active object, active parents, an
    // enabled canvas, an enabled button, a graphic to hit and the interactable flag.
    enum Hide { Inactive, ParentInactive, CanvasDisabled, ButtonDisabled, ImageDisabled, NotInteractable };
    for (Hide hide : {Inactive, ParentInactive, CanvasDisabled, ButtonDisabled, ImageDisabled, NotInteractable}) {
        SCOPED_TRACE(hide);
        // A new scene for each case, so that exactly one condition is missing at a time.
        UiHarness h;
        GameObject* canvas = h.MakeCanvas();
        GameObject* panel = h.Widget(canvas, "Panel", {0, 0}, {640, 720}, false);
        GameObject* object = h.Widget(panel, "Button", {100, 100}, {300, 200});
        Button* button = object->AddComponent<Button>();
        int clicks = 0;
        button->onClick.AddListener(nullptr, [&] { ++clicks; });
        switch (hide) {
            case Inactive: object->SetActive(false); break;
            case ParentInactive: panel->SetActive(false); break;
            case CanvasDisabled: canvas->GetComponent<Canvas>()->SetEnabled(false); break;
            case ButtonDisabled: button->SetEnabled(false); break;
            // The button stays enabled, but the hit test looks for graphics, so without the image
            // there is nothing to press.
            case ImageDisabled: object->GetComponent<Image>()->SetEnabled(false); break;
            case NotInteractable: button->interactable = false; break;
        }
        h.Tap({200, 150});
        EXPECT_EQ(clicks, 0);
        // A press that is not accepted must not move the selection either.
        EXPECT_EQ(h.ui->currentSelected(), nullptr);
        // Disabling the canvas also stops the drawing of everything under it.
        if (hide == CanvasDisabled) {
            EXPECT_TRUE(h.ui->DrawList().cmds.empty());
        }
    }
}

TEST(UiEventTest, DragDeliversBeginDragDropEndWithTheDropUnderThePointer) {
    UiHarness h;
    std::vector<std::string> log;
    GameObject* canvas = h.MakeCanvas();
    GameObject* item = h.Widget(canvas, "Item", {100, 100}, {200, 200});
    GameObject* slotA = h.Widget(canvas, "SlotA", {400, 100}, {500, 200});
    GameObject* slotB = h.Widget(canvas, "SlotB", {700, 100}, {800, 200});
    // All three write to the same list, so it shows the order of events across objects.
    for (GameObject* o : {item, slotA, slotB}) o->AddComponent<PointerRecorder>()->log = &log;

    // Dragged over A on the way, dropped on B.
    h.ui->PointerDown(3, {150, 150});
    h.Step();
    // This 300 px move both starts the drag and counts as its first step, so it yields begin and
    // drag together.
    h.ui->PointerMove(3, {450, 150});
    h.Step();
    h.ui->PointerMove(3, {750, 150});
    h.Step();
    h.ui->PointerUp(3, {750, 150});
    h.Step();

    // The slot that is only passed over leaves no entry. On release the item gets up, then the
    // slot gets the drop, and the item's end comes last, so drop handling can rely on the drag not
    // having been wound up yet.
    const std::vector<std::string> expected = {"down:Item", "begin:Item", "drag:Item", "drag:Item",
                                               "up:Item",   "drop:SlotB", "end:Item"};
    EXPECT_EQ(log, expected);
    const PointerEvent& drop = slotB->GetComponent<PointerRecorder>()->lastDrop;
    // The drop goes to the slot but still names the dragged item, the pointer and the place where
    // the press began.
    EXPECT_EQ(drop.pointerDrag, item);
    EXPECT_EQ(drop.pointerId, 3);
    EXPECT_EQ(drop.pressPosition, (Vec2{150, 150}));
}

TEST(UiEventTest, SmallMovesStayAClickAndADragTakenOverCancelsTheClick) {
    UiHarness h;
    std::vector<std::string> log;
    GameObject* canvas = h.MakeCanvas();
    // A draggable list (taking drags only, as a scrolling list does) with a button row inside it.
    GameObject* list = h.Widget(canvas, "List", {100, 100}, {600, 600});
    list->AddComponent<DragRecorder>()->log = &log;
    // The row covers 100..600 x 100..200 and handles presses but no drags, so a drag begun on it
    // is passed up to the list.
    Button* row = h.Widget(list, "Row", {0, 0}, {500, 100})->AddComponent<Button>();
    int clicks = 0;
    row->onClick.AddListener(nullptr, [&] { ++clicks; });

    // Three pixels across and two down are about 3.6 px in all, which does not yet make a drag.
    h.Drag({300, 150}, {303, 152}, 2);  // inside the threshold
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty());
    h.Drag({300, 150}, {300, 400}, 3);
    EXPECT_EQ(clicks, 1);
    // Three moves give three drag entries, with begin ahead of the first.
    const std::vector<std::string> expected = {"begin:List", "drag:List", "drag:List", "drag:List", "end:List"};
    EXPECT_EQ(log, expected);
}

TEST(UiEventTest, SelectedIsTheLastInteractableButtonPressed) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    // A plain image filling the screen, so that the tap at (640, 500) hits something that cannot
    // be selected rather than nothing.
    h.Widget(canvas, "Background", {0, 0}, {1280, 720});
    GameObject* a = h.Widget(canvas, "A", {100, 100}, {300, 200});
    GameObject* b = h.Widget(canvas, "B", {400, 100}, {600, 200});
    GameObject* c = h.Widget(canvas, "C", {700, 100}, {900, 200});
    a->AddComponent<Button>();
    b->AddComponent<Button>();
    c->AddComponent<Button>()->interactable = false;

    EXPECT_EQ(h.ui->currentSelected(), nullptr);
    h.Tap({200, 150});
    EXPECT_EQ(h.ui->currentSelected(), a);
    h.Tap({500, 150});
    EXPECT_EQ(h.ui->currentSelected(), b);
    h.Tap({800, 150});  // not interactable
    EXPECT_EQ(h.ui->currentSelected(), b);
    h.Tap({640, 500});  // the background is not a selectable
    EXPECT_EQ(h.ui->currentSelected(), b);
    // A press that is released elsewhere still selects.
    h.ui->PointerDown(0, {200, 150});
    // B was selected until now and the release lands on the background, so only the press can have
    // selected A.
    h.ui->PointerUp(0, {640, 500});
    h.Step();
    EXPECT_EQ(h.ui->currentSelected(), a);
}

TEST(UiEventTest, ScrollbarFollowsThePointerAndReportsChanges) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    GameObject* track = h.Widget(canvas, "Track", {100, 100}, {600, 140});
    auto* bar = track->AddComponent<Scrollbar>();
    bar->size = 0.2f;  // the handle is 100 px of the 500 px track: 400 px of travel
    // This size is only a start. The bar lays out the handle itself, as the 100 px width found
    // further down shows.
    GameObject* handle = h.Widget(track, "Handle", {0, 0}, {10, 10});
    bar->handleRect = handle->GetComponent<RectLayout>().Get();
    std::vector<float> seen;
    bar->onValueChanged.AddListener(nullptr, [&](float v) { seen.push_back(v); });

    h.Tap({350, 120});  // centre of the track
    // A tap reports once, not once for the press and again for the release.
    ASSERT_EQ(seen.size(), 1u);
    // The handle is centred on the pointer: (350 - 100 - 50) / 400 = 0.5, the 50 being half its
    // width.
    EXPECT_NEAR(bar->value, 0.5f, 1e-4);
    h.Drag({350, 120}, {700, 120}, 2);  // past the end clamps to 1
    // Unclamped, (700 - 150) / 400 would give 1.375.
    EXPECT_FLOAT_EQ(bar->value, 1.0f);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    // The handle sits at the end of the track.
    UiPlacement placed;
    ASSERT_TRUE(h.ui->Placement(handle, placed));
    EXPECT_NEAR(placed.rect.min.x, 500, 1e-3);
    EXPECT_NEAR(placed.rect.max.x, 600, 1e-3);

    // A baseline, because the number of reports made during the drag is not what is tested here.
    const size_t before = seen.size();
    bar->SetValue(1.0f);  // unchanged: no handler
    bar->SetValue(-3.0f);
    EXPECT_EQ(bar->value, 0.0f);
    // Only the second call reports: -3 is clamped to 0, which differs from the 1 before it.
    ASSERT_EQ(seen.size(), before + 1);
    bar->SetValueWithoutNotify(0.3f);
    EXPECT_EQ(seen.size(), before + 1);
}

TEST(UiEventTest, ToggleFlipsOnClickAndReportsChanges) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    GameObject* object = h.Widget(canvas, "Sound", {100, 100}, {200, 200});
    auto* toggle = object->AddComponent<Toggle>();
    Image* check = h.Widget(object, "Check", {0, 0}, {100, 100})->GetComponent<Image>().Get();
    toggle->graphic = check;
    // Fixes the starting state whatever the default is, so the first tap has to report true.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener(nullptr, [&](bool on) { seen.push_back(on); });

    // The check mark covers the whole toggle. Whether a tap strikes it or, while it is hidden, the
    // image behind it, the toggle gets the click.
    h.Tap({150, 150});
    h.Tap({150, 150});
    h.Tap({150, 150});
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(check->Enabled());
    toggle->SetIsOn(true);  // unchanged
    toggle->SetIsOnWithoutNotify(false);
    // The first call changed nothing and the second is silent, so the count stays at three. The
    // check mark must follow the silent change all the same.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(check->Enabled());
}

TEST(UiEventTest, InputFieldTakesTypedTextWhileSelected) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    GameObject* object = h.Widget(canvas, "Name", {100, 100}, {500, 188});
    auto* field = object->AddComponent<InputField>();
    // Counted in code points. Zoë takes four bytes, so a limit of 5 bytes would leave room for one
    // more letter, not two.
    field->characterLimit = 5;
    auto* label = h.Widget(object, "Text", {0, 0}, {400, 88}, false)->AddComponent<Text>();
    field->textComponent = label;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener(nullptr, [&](std::string s) { ended.push_back(s); });

    h.ui->TypeText("ignored");  // nothing selected yet
    EXPECT_EQ(field->text, "");
    h.Tap({300, 140});
    EXPECT_TRUE(field->isFocused());
    h.ui->TypeText("Zoë");
    h.ui->TypeText("Ann");  // cut at 5 code points
    EXPECT_EQ(field->text, "ZoëAn");
    // One call takes off one character, so two turn ZoëAn back into Zoë.
    h.ui->Backspace();
    h.ui->Backspace();
    EXPECT_EQ(field->text, "Zoë");
    // The label follows the edits at once, with no frame run in between.
    EXPECT_EQ(label->text, "Zoë");
    // Typing reports nothing by itself: the single entry in ended comes from this call.
    h.ui->Submit();
    EXPECT_EQ(ended, (std::vector<std::string>{"Zoë"}));
}

TEST(UiEventTest, SceneBoundHandlersCallNamedOperations) {
    UiHarness h;
    // Anchors and pivots are in the top-left corner, so position (100, -100) puts Add at 100..300
    // x 100..200 on the screen, and Mute lies at 400..500 x 100..200. One click on Add is bound to
    // three calls: a registered operation, SetActive on an object, and a name that does not exist.
    const char* scene = R"({
      "name": "Test",
      "objects": [
        {"name": "Counter", "components": [{"type": "UiTestCounter"}]},
        {"name": "Popup", "active": false},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Add", "components": [
            {"type": "RectLayout", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
             "anchoredPosition": [100, -100], "sizeDelta": [200, 100]},
            {"type": "Image"},
            {"type": "Button", "onClick": [
              {"target": "Counter", "component": "UiTestCounter", "method": "Add", "intArgument": 5},
              {"target": "Popup", "component": "GameObject", "method": "SetActive", "boolArgument": true},
              {"target": "Counter", "component": "UiTestCounter", "method": "NoSuchOp"}
            ]}
          ]},
          {"name": "Mute", "components": [
            {"type": "RectLayout", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
             "anchoredPosition": [400, -100], "sizeDelta": [100, 100]},
            {"type": "Image"},
            {"type": "Toggle", "onValueChanged": [
              {"target": "Counter", "component": "UiTestCounter", "method": "Flag"}
            ]}
          ]}
        ]}
      ]
    })";
    ASSERT_TRUE(h.engine.scenes().LoadTextNow(scene, "Test"));
    // The unknown method name does not count as a loading fault, or the test would stop here. The
    // log is where it is looked for below.
    ASSERT_TRUE(h.engine.scenes().LastFaults().empty()) << h.engine.scenes().LastFaults()[0].Format();
    h.Step();
    auto* counter = h.engine.FindPath("Counter")->GetComponent<UiTestCounter>().Get();
    GameObject* popup = h.engine.FindPath("Popup");

    h.Tap({200, 150});
    h.Tap({200, 150});
    // Two taps with intArgument 5 each.
    EXPECT_EQ(counter->total, 10);
    EXPECT_TRUE(popup->activeSelf());
    // The unresolvable third call is reported once, naming the button, and doesn't stop the others.
    int faults = 0;
    // The index counts from zero, so onClick[2] is the third entry. Two clicks ran into it, yet
    // one line is expected.
    for (const LogLine& line : Log::Get().Since(0)) faults += line.text.find("Button on Canvas/Add: onClick[2]") != std::string::npos;
    EXPECT_EQ(faults, 1);
    // A toggle passes its new value to an operation taking a bool.
    h.Tap({450, 150});
    // The scene gives this handler no boolArgument, so true can only be the toggle's own new
    // state.
    EXPECT_TRUE(counter->lastFlag);
    h.Tap({450, 150});
    EXPECT_FALSE(counter->lastFlag);
}

TEST(UiEventTest, HandlerOfADestroyedOwnerIsNotCalled) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    Button* button = h.Widget(canvas, "Ok", {100, 100}, {300, 200})->AddComponent<Button>();
    GameObject* ownerObject = h.engine.CreateObject("Owner");
    auto* owner = ownerObject->AddComponent<PointerRecorder>();
    GameObject* keeperObject = h.engine.CreateObject("Keeper");
    auto* keeper = keeperObject->AddComponent<PointerRecorder>();
    int ownedCalls = 0, keptCalls = 0;
    // The first argument ties the handler to a component. Once that component is gone, the handler
    // must no longer run.
    button->onClick.AddListener(owner, [&] { ++ownedCalls; });
    button->onClick.AddListener(keeper, [&] { ++keptCalls; });

    h.Tap({200, 150});
    Destroy(ownerObject);
    h.Step();  // deleted at the end of this frame
    h.Tap({200, 150});
    // The first tap reached both handlers, the second only the one whose owner still exists.
    EXPECT_EQ(ownedCalls, 1);
    EXPECT_EQ(keptCalls, 2);
    // The entry of the destroyed owner is taken off the list, not merely skipped.
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
}

TEST(UiEventTest, FaultInAHandlerIsLoggedAndTheRestRun) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    Button* button = h.Widget(canvas, "Ok", {100, 100}, {300, 200})->AddComponent<Button>();
    int after = 0;
    // Added first, so the other handler can run only if the exception is caught around this one
    // call and not around the whole list.
    button->onClick.AddListener(nullptr, [] { throw std::runtime_error("boom"); });
    button->onClick.AddListener(nullptr, [&] { ++after; });
    h.Tap({200, 150});
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Log::Get().Contains("boom"));
}

TEST(UiEventTest, ClickByObjectPressesThroughTheHitTestOrSaysWhyNot) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    Button* ok = h.Widget(canvas, "Ok", {100, 100}, {300, 200})->AddComponent<Button>();
    int clicks = 0;
    ok->onClick.AddListener(nullptr, [&] { ++clicks; });
    std::string error;
    // Click aims at the object's centre, here (200, 150), and goes through the hit test as a
    // finger would. When it returns false, error holds the reason.
    ASSERT_TRUE(h.ui->Click(ok->gameObject(), error)) << error;
    h.Step();
    EXPECT_EQ(clicks, 1);

    struct Case {
        const char* name;
        std::function<void()> setup;
        const char* expected;
    };
    // Comes after Ok under the canvas and so lies over it when active. It starts hidden to keep it
    // out of the other cases.
    GameObject* cover = h.Widget(canvas, "Cover", {0, 0}, {1280, 720});
    cover->SetActive(false);
    GameObject* panel = h.Widget(canvas, "Panel", {600, 100}, {1000, 400});
    auto* group = panel->AddComponent<CanvasGroup>();
    Button* inPanel = h.Widget(panel, "Inner", {0, 0}, {200, 100})->AddComponent<Button>();
    const Case cases[] = {
        {"covered", [&] { cover->SetActive(true); }, "covered at its centre (200, 150) by Canvas/Cover"},
        {"hidden", [&] { ok->gameObject()->SetActive(false); }, "Canvas/Ok is hidden (inactive)"},
        {"canvas off", [&] { canvas->GetComponent<Canvas>()->SetEnabled(false); }, "its canvas on Canvas is disabled"},
        {"not interactable", [&] { ok->interactable = false; }, "Button on Canvas/Ok is not interactable"},
        {"group refuses", [&] { group->interactable = false; }, "panel group on Canvas/Panel is not interactable"},
        {"group passes", [&] { group->blocksRaycasts = false; }, "panel group on Canvas/Panel does not block raycasts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup();
        // The start of the case's name picks the target: the group cases are about the button in
        // the panel, the others about the one outside it.
        GameObject* target = std::string(c.name).starts_with("group") ? inPanel->gameObject() : ok->gameObject();
        error.clear();
        EXPECT_FALSE(h.ui->Click(target, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Undo for the next case.
        cover->SetActive(false);
        // Everything is put back whichever case ran. A new case that changes something else needs
        // its own undo here.
        ok->gameObject()->SetActive(true);
        canvas->GetComponent<Canvas>()->SetEnabled(true);
        ok->interactable = true;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    // Gives a press that was wrongly sent a frame to arrive before the clicks are counted.
    h.Step();
    EXPECT_EQ(clicks, 1);  // no failed click pressed anything
}

TEST(UiEventTest, TopmostCanvasTakesThePress) {
    UiHarness h;
    GameObject* low = h.MakeCanvas("Low", 0);
    GameObject* high = h.MakeCanvas("High", 5);
    // Created first but sorted above.
    Button* top = h.Widget(high, "Top", {100, 100}, {300, 200})->AddComponent<Button>();
    // Has the same rect as Top, so only the sort order of the canvases decides between them.
    Button* under = h.Widget(low, "Under", {100, 100}, {300, 200})->AddComponent<Button>();
    int topClicks = 0, underClicks = 0;
    top->onClick.AddListener(nullptr, [&] { ++topClicks; });
    under->onClick.AddListener(nullptr, [&] { ++underClicks; });
    h.Tap({200, 150});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(underClicks, 0);
    // Now below Low's 0. The next tap must go by the new order although nothing was rebuilt by
    // hand.
    high->GetComponent<Canvas>()->sortOrder = -1;
    h.Tap({200, 150});
    EXPECT_EQ(underClicks, 1);
}

TEST(UiEventTest, ButtonTintsItsGraphicWhilePressedAndWhenDisabled) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    GameObject* object = h.Widget(canvas, "Ok", {100, 100}, {300, 200});
    auto* button = object->AddComponent<Button>();
    Image* image = object->GetComponent<Image>().Get();
    image->color = {1, 0.5f, 1, 1};
    button->targetGraphic = image;
    // Reads the list as it stands at each call, so a Step has to come first. On an empty list, at
    // throws.
    auto drawn = [&] { return h.ui->DrawList().cmds.at(0).color; };
    // The tint multiplies the graphic's own colour and does not replace it, so the green of 0.5
    // remains a factor.
    const Color pressed = Color{1, 0.5f, 1, 1} * button->pressedColor;

    h.Step();
    EXPECT_EQ(drawn(), (Color{1, 0.5f, 1, 1}));
    h.ui->PointerDown(0, {200, 150});
    h.Step();
    EXPECT_EQ(drawn(), pressed);
    h.ui->PointerMove(0, {600, 600});  // slid off: still the finger that pressed it
    h.Step();
    EXPECT_EQ(drawn(), pressed);
    h.ui->PointerUp(0, {600, 600});
    h.Step();
    // The plain colour returns, so the tint must not be left behind in what is drawn.
    EXPECT_EQ(drawn(), (Color{1, 0.5f, 1, 1}));
    // The refusal comes from a group above and not from the button's own flag, and the tint has to
    // follow it too.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    h.Step();
    EXPECT_EQ(drawn(), Color({1, 0.5f, 1, 1}) * button->disabledColor);
}

TEST(UiEventTest, TouchSizeFaultsNameSmallControlsAndSmallText) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    // Exactly 88 on both sides, which shows that the limit itself is accepted.
    h.Widget(canvas, "Big", {0, 0}, {88, 88})->AddComponent<Button>();
    // Wide enough but only 40 high: one short side makes it a fault.
    h.Widget(canvas, "Thin", {100, 0}, {300, 40})->AddComponent<Button>();
    auto* caption = h.Widget(canvas, "Caption", {0, 100}, {300, 140}, false)->AddComponent<Text>();
    caption->text = "small print";
    caption->fontSize = 16;
    // Keeps the default font size, which has to pass the limit of 24 itself.
    h.Widget(canvas, "Body", {0, 200}, {300, 240}, false)->AddComponent<Text>()->text = "fine";
    const std::vector<std::string> faults = h.ui->TouchSizeFaults();
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "Button on Canvas/Thin is 200 x 40 canvas units; a touch control needs at least 88 on each side");
    EXPECT_EQ(faults[1], "Text on Canvas/Caption has font size 16; body text needs at least 24");
    // Canvas units, so a bigger screen changes nothing.
    h.ui->SetScreenSize({2560, 1440});
    // At scale 2 the caption is 32 px on the screen. Measured in pixels it would pass the limit of
    // 24 and the count would drop to 1.
    EXPECT_EQ(h.ui->TouchSizeFaults().size(), 2u);
}

}  // namespace
}  // namespace kd::test
