// The user-interface service: lays out the canvases, routes pointer and touch input to widgets and
// builds the draw list the renderer draws over the scene.
//
// Pointer input arrives through Pointer (or PointerDown / PointerMove / PointerUp): the window feeds
// it the mouse and SDL finger events, the automation driver its presses and drags. It is queued until
// the next frame's BeginFrame, where it is dispatched before any component's Update. Each pointer id
// is followed on its own, so two fingers can work two widgets at once.
//
// Hit testing takes the topmost graphic (the last drawn) under the pointer that is a raycast target
// inside panel groups that block raycasts. A press inside a group that refuses input is swallowed
// there: nothing inside reacts and nothing behind it does either. Events go to the nearest object,
// from the one hit up through its parents, whose components handle that hook:
//   press       OnPointerDown; the pressed object is that one (or, without one, the click handler)
//   release     OnPointerUp to the pressed object, then OnPointerClick when released over the same
//               click handler
//   drag        once the pointer moves dragThreshold pixels: OnBeginDrag, then OnDrag per move, to
//               the drag handler found at the press; a drag taken over by another object than the
//               pressed one releases the press (no click). At release: OnDrop to the drop handler
//               under the pointer, then OnEndDrag to the dragged object (so it can tell it landed).
// The selected object is the nearest interactable Selectable of the last press.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/VirtualControls.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiDraw.h"

namespace kd {

class Graphic;

class UiSystem : public Service {
public:
    static constexpr int64_t kClickPointerId = -2;  // the pointer Click() presses with

    // The current engine's UI service, or null.
    static UiSystem* Get();

    UiSystem();
    ~UiSystem() override;

    // ---- screen
    void SetScreenSize(Vec2 pixels);  // the drawable size; default 1280 x 720
    Vec2 ScreenSize() const { return screen_; }
    float dragThreshold = 10;         // screen pixels a press must move before it becomes a drag

    // ---- pointer input (screen pixels, origin top-left), dispatched at the next frame's start
    void Pointer(PointerPhase phase, int64_t id, Vec2 position);
    void PointerDown(int64_t id, Vec2 position) { Pointer(PointerPhase::Down, id, position); }
    void PointerMove(int64_t id, Vec2 position) { Pointer(PointerPhase::Move, id, position); }
    void PointerUp(int64_t id, Vec2 position) { Pointer(PointerPhase::Up, id, position); }
    // Releases every pointer that is down where it last was (focus lost, app sent to the background),
    // so no stick or button stays held.
    void ReleaseAllPointers();
    // Pointers currently down (ids), for tests and the automation driver.
    std::vector<int64_t> PointersDown() const;

    // ---- selection and text entry
    GameObject* currentSelected() const { return selected_.Get(); }
    void SetSelected(GameObject* object);
    // Text typed on the keyboard (or the on-screen one) for the selected input field.
    void TypeText(const std::string& utf8);
    void Backspace();
    void Submit();

    // ---- queries
    // The topmost raycast target under `position` that blocks raycasts, laid out as things stand now.
    GameObject* Raycast(Vec2 position) const;
    // Where `object` sits on screen now; false when it is not under a canvas.
    bool Placement(const GameObject* object, UiPlacement& out) const;
    // Presses and releases the centre of `object` through the same hit test a finger goes through
    // (dispatched at the next frame's start). False, with `error` saying why, when the press could
    // not reach it: inactive or on a disabled canvas, off screen, covered by another element, in a
    // panel group that refuses input or lets presses through, not interactable, or nothing there
    // handles a press.
    bool Click(GameObject* object, std::string& error);
    // Whether Click() would reach `object` now, without pressing: its centre in screen pixels, or
    // false with `error` saying why not (the same reasons). A finger that wants to press it itself.
    bool Pressable(GameObject* object, Vec2& centre, std::string& error) const;
    // Touch-size faults among what is shown now: controls (buttons, toggles, input fields, touch
    // buttons, sticks) under 88 canvas units on a side, texts under 24 units. One line each.
    std::vector<std::string> TouchSizeFaults() const;

    // ---- output
    const UiDrawList& DrawList() const { return drawList_; }
    VirtualControls& controls() { return controls_; }

    void BeginFrame() override;
    void LateUpdate(float dt) override;
    void SceneUnloading() override;

private:
    struct Element {
        GameObject* object;
        Graphic* graphic;
        UiPlacement placement;
        GroupState group;
        bool clipped;  // inside a mask: only `clip` shows and takes presses
        UiRect clip;
    };
    struct Clip {
        bool on = false;
        UiRect rect;
    };
    struct Contact {
        Vec2 position, pressPosition;
        Ref<GameObject> press, drag;
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
    };
    struct Queued {
        PointerPhase phase;
        int64_t id;
        Vec2 position;
    };

    std::vector<Element> Collect() const;
    void Visit(GameObject* object, const UiPlacement& parent, const GroupState& group, const Clip& clip, bool isRoot,
               std::vector<Element>& out) const;
    static const Element* Hit(const std::vector<Element>& elements, Vec2 position);
    void Down(int64_t id, Vec2 position);
    void Move(int64_t id, Vec2 position);
    void Up(int64_t id, Vec2 position);
    PointerEvent EventFor(int64_t id, const Contact& p, Vec2 delta, GameObject* hovered) const;

    Engine* engine_;
    Vec2 screen_{1280, 720};
    std::vector<Queued> queue_;
    std::map<int64_t, Contact> pointers_;
    Ref<GameObject> selected_;
    UiDrawList drawList_;
    VirtualControls controls_;
};

}  // namespace kd
