/*
 * Drains queued pointer events into hook calls at the start of a frame and rebuilds the draw list
 * at its end. Both rest on Collect, which walks the canvases into a flat list in draw order:
 * LateUpdate draws it forwards and Hit searches it backwards, so what is seen on top is what gets
 * pressed. Layout is not kept between calls, so each hit test sees what earlier handlers changed.
 * A contact lives in pointers_ from Down to Up, and handlers may destroy objects or clear that
 * map, which is why state is copied or looked up again around sends.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/input/TouchButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace kd {

namespace {

using Hook = void (Component::*)(const PointerEvent&);

// Only the presence of a Canvas above counts, not whether it is enabled, so a canvas nested in a
// disabled one does not become a root of its own.
bool IsRootCanvas(const GameObject* o) {
    if (!o->GetComponent<Canvas>()) return false;
    for (const GameObject* p = o->Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// The nearest object from `from` up to its canvas with a live component overriding one of `bits`.
GameObject* HandlerFor(GameObject* from, uint32_t bits) {
    // The starting object is tested first and the root canvas object last; handlers on objects
    // above the canvas are not reached.
    for (GameObject* o = from; o; o = o->Parent()) {
        for (const auto& c : o->Components())
            if ((c->Hooks() & bits) && c->IsActiveAndEnabled()) return o;
        if (IsRootCanvas(o)) break;
    }
    return nullptr;
}

// An inactive or disabled component is passed over and the walk goes on upwards. A live one ends
// it even if it refuses input, so callers check IsInteractable themselves.
template <class T>
T* NearestInChain(GameObject* from) {
    for (GameObject* o = from; o; o = o->Parent()) {
        if (T* t = o->GetComponent<T>(); t && t->IsActiveAndEnabled()) return t;
        if (IsRootCanvas(o)) break;
    }
    return nullptr;
}

// Delivers `hook` to every live component of `target` that overrides it. The components are taken
// by handle first: a handler may add or destroy components.
void Send(GameObject* target, uint32_t bit, Hook hook, const char* where, const PointerEvent& e) {
    if (!target) return;
    std::vector<Handle> handles;
    for (const auto& c : target->Components())
        if (c->Hooks() & bit) handles.push_back(c->GetHandle());
    for (Handle h : handles) {
        auto* c = static_cast<Component*>(Object::Resolve(h));
        // Checked again for each component, because an earlier handler in this loop may have
        // destroyed or disabled it.
        if (!c || !c->IsActiveAndEnabled()) continue;
        Guarded(c, where, [&] { (c->*hook)(e); });
    }
}

std::string Point(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
    return buf;
}

}  // namespace

UiSystem* UiSystem::Get() { return Engine::HasCurrent() ? Engine::Current().GetService<UiSystem>() : nullptr; }

UiSystem::UiSystem() : engine_(&Engine::Current()) {}
UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(Vec2 pixels) {
    // A size with a zero or negative side is ignored and the last usable one stays, since canvas
    // scale factors and root rectangles are computed from it.
    if (pixels.x > 0 && pixels.y > 0) screen_ = pixels;
}

void UiSystem::Pointer(PointerPhase phase, int64_t id, Vec2 position) { queue_.push_back({phase, id, position}); }

std::vector<int64_t> UiSystem::PointersDown() const {
    std::vector<int64_t> ids;
    for (const auto& [id, p] : pointers_)
        if (p.down) ids.push_back(id);
    return ids;
}

// ---- layout ----------------------------------------------------------------------------------

std::vector<UiSystem::Element> UiSystem::Collect() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->Enabled() && IsRootCanvas(c->gameObject())) roots.push_back(c);
    // Stable, so canvases with equal sortOrder keep the order they were found in. Nested canvases
    // are not sorted here; they draw at their place in their root's tree.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Element> out;
    for (Canvas* c : roots) {
        UiPlacement screen;
        screen.rect = {{0, 0}, screen_};
        // Screen pixels per canvas unit: at 1.5, a side of 88 units covers 132 pixels.
        const float s = c->ScaleFactor(screen_);
        screen.unit = {s, s};
        Visit(c->gameObject(), screen, GroupState{}, Clip{}, true, out);
    }
    return out;
}

// An element's rectangle inside its parent's: its layout (or the parent's whole rectangle), turned
// over inside a mirrored parent, then its own scale about its pivot.
static UiPlacement PlaceInParent(const GameObject& o, const UiPlacement& parent) {
    UiPlacement placed = parent;
    Vec2 pivot = parent.rect.Center();
    if (RectLayout* layout = o.GetComponent<RectLayout>()) {
        placed = layout->Place(parent);
        const Vec2 size = placed.rect.Size();
        // The layout's pivot counts upwards from the bottom edge while screen y grows downwards,
        // hence the subtraction: with y from 100 to 200 and pivot.y 0.25, the pivot lies at 175.
        pivot = {placed.rect.min.x + size.x * layout->pivot.x, placed.rect.max.y - size.y * layout->pivot.y};
        // Subtracting a coordinate from min + max reflects it about the parent's centre. With a
        // parent from x 100 to 500 the sum is 600, so a child from 120 to 220 lands at 380 to 480.
        // The edges trade places to keep min below max.
        const Vec2 twice = parent.rect.min + parent.rect.max;
        if (parent.mirrorX) {
            placed.rect = {{twice.x - placed.rect.max.x, placed.rect.min.y}, {twice.x - placed.rect.min.x, placed.rect.max.y}};
            pivot.x = twice.x - pivot.x;
        }
        if (parent.mirrorY) {
            placed.rect = {{placed.rect.min.x, twice.y - placed.rect.max.y}, {placed.rect.max.x, twice.y - placed.rect.min.y}};
            pivot.y = twice.y - pivot.y;
        }
    }
    const Vec3 scale = o.LocalScale();
    return ApplyScale(placed, pivot, {scale.x, scale.y});
}

// Adds an object's own graphics before visiting its children, so children draw over their parent
// and later siblings over earlier ones. An inactive object or a disabled nested canvas drops its
// whole subtree. The root takes the given placement as it is, without its own layout or scale.
void UiSystem::Visit(GameObject* o, const UiPlacement& parent, const GroupState& group, const Clip& parentClip,
                     bool isRoot, std::vector<Element>& out) const {
    if (!o->activeInHierarchy()) return;
    if (!isRoot)
        if (Canvas* nested = o->GetComponent<Canvas>(); nested && !nested->Enabled()) return;
    const UiPlacement placed = isRoot ? parent : PlaceInParent(*o, parent);
    GroupState state = group;
    // The inherited state must be dropped before ApplyGroups runs, so that this object's own
    // groups still act on the fresh state.
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
        if (g->Enabled() && g->ignoreParentGroups) state = GroupState{};
    ApplyGroups(o, state);
    Clip clip = parentClip;
    if (RectMask* mask = o->GetComponent<RectMask>(); mask && mask->Enabled()) {
        const UiRect& r = placed.rect;
        // Nested masks intersect: a child shows only where all the enabled masks above it overlap.
        clip.rect = clip.on ? UiRect{{std::max(r.min.x, clip.rect.min.x), std::max(r.min.y, clip.rect.min.y)},
                                     {std::min(r.max.x, clip.rect.max.x), std::min(r.max.y, clip.rect.max.y)}}
                            : r;
        // Masks that do not overlap would give max below min. With x ranges 0 to 100 and 150 to
        // 250 the intersection is 150 to 100, and this turns it into an empty range at 150.
        clip.rect.max = {std::max(clip.rect.max.x, clip.rect.min.x), std::max(clip.rect.max.y, clip.rect.min.y)};
        clip.on = true;
    }
    // The mask's own graphics are clipped by the masks above only.
    for (Graphic* g : o->GetComponents<Graphic>())
        if (g->Enabled()) out.push_back({o, g, placed, state, parentClip.on, parentClip.rect});
    for (const auto& child : o->Children()) Visit(child.get(), placed, state, clip, false, out);
}

// Collects the chain from the object up to its root canvas, then places it from the top down with
// the same PlaceInParent that Visit uses, so both agree. Active and enabled flags are not checked,
// so a hidden object has a placement too. A null object gives an empty chain and false.
bool UiSystem::Placement(const GameObject* object, UiPlacement& out) const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = object; o; o = o->Parent()) {
        chain.push_back(o);
        if (IsRootCanvas(o)) break;
    }
    if (chain.empty() || !IsRootCanvas(chain.back())) return false;
    const float s = chain.back()->GetComponent<Canvas>()->ScaleFactor(screen_);
    UiPlacement placed;
    placed.rect = {{0, 0}, screen_};
    placed.unit = {s, s};
    // Starts one past the root, whose placement is the whole screen.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) placed = PlaceInParent(**it, placed);
    out = placed;
    return true;
}

// Elements in groups that refuse input are still returned, so the caller can swallow the press
// instead of letting it reach what lies behind. The result points into `elements` and is valid
// only as long as that vector.
const UiSystem::Element* UiSystem::Hit(const std::vector<Element>& elements, Vec2 position) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (it->graphic->raycastTarget && it->group.blocksRaycasts && it->placement.rect.Contains(position) &&
            (!it->clipped || it->clip.Contains(position)))
            return &*it;
    return nullptr;
}

GameObject* UiSystem::Raycast(Vec2 position) const {
    const std::vector<Element> elements = Collect();
    const Element* hit = Hit(elements, position);
    return hit ? hit->object : nullptr;
}

// ---- pointer dispatch ------------------------------------------------------------------------

PointerEvent UiSystem::EventFor(int64_t id, const Contact& p, Vec2 delta, GameObject* hovered) const {
    PointerEvent e;
    e.pointerId = id;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.pointerPress = p.press.Get();
    e.pointerDrag = p.drag.Get();
    e.hovered = hovered;
    e.dragging = p.dragging;
    return e;
}

void UiSystem::Down(int64_t id, Vec2 position) {
    // Finishes the old contact at its last known position first, so its press and drag targets get
    // their closing events before the entry is reset.
    if (auto it = pointers_.find(id); it != pointers_.end() && it->second.down) Up(id, it->second.position);  // a lost release
    Contact& p = pointers_[id];
    p = Contact{};
    p.down = true;
    p.position = p.pressPosition = position;
    const std::vector<Element> elements = Collect();
    const Element* hit = Hit(elements, position);
    // The contact stays registered as down without targets, so its moves are still tracked and its
    // release removes it. The selection does not change either.
    if (!hit || !hit->group.interactable) return;  // nothing there, or a panel that swallows the press
    GameObject* over = hit->object;
    GameObject* downTarget = HandlerFor(over, kHookPointerDown);
    // A label without handlers inside a button leads up to the button. Press and drag targets are
    // searched separately, so a button in a scrolling panel can take the press while the panel
    // takes the drag.
    p.press = downTarget ? downTarget : HandlerFor(over, kHookPointerClick);
    p.drag = HandlerFor(over, kHookBeginDrag | kHookDrag);
    p.eligibleForClick = true;
    // Taken before selecting: an input field's end-of-edit handler runs there and may change anything.
    const PointerEvent e = EventFor(id, p, {0, 0}, over);
    // A press with no interactable Selectable at or above the hit leaves the current selection
    // alone.
    if (Selectable* s = NearestInChain<Selectable>(over); s && s->IsInteractable()) SetSelected(s->gameObject());
    if (downTarget) Send(downTarget, kHookPointerDown, &Component::OnPointerDown, "OnPointerDown", e);
}

void UiSystem::Move(int64_t id, Vec2 position) {
    auto it = pointers_.find(id);
    // Pointers that are not down are ignored, so mere hovering sends no events.
    if (it == pointers_.end() || !it->second.down) return;
    Contact& p = it->second;
    const Vec2 delta = position - p.position;
    // Stored even when nothing is dragged, because ReleaseAllPointers releases at this position.
    p.position = position;
    GameObject* drag = p.drag.Get();
    if (!drag) return;
    // A handler may load a scene, which forgets every pointer: look the pointer up again after each.
    if (!p.dragging) {
        // Measured from the press, not from the last move, so slow movement adds up: at the
        // default threshold of 10, moves of 3 pixels in one direction start the drag on the
        // fourth, at 12. The delta sent is still that move's 3.
        if (Vec2::Distance(position, p.pressPosition) < dragThreshold) return;
        p.dragging = true;
        GameObject* press = p.press.Get();
        // An object that handles both press and drag keeps its press, so it gets OnPointerUp at
        // the release and can still be clicked.
        if (press == drag) press = nullptr;
        else p.press = nullptr;  // the drag takes the pointer over: no click at the release
        if (press) p.eligibleForClick = false;
        // Built after p.press is cleared, so when another object takes over, pointerPress is
        // already null in both OnBeginDrag and OnPointerUp.
        const PointerEvent e = EventFor(id, p, delta, nullptr);
        Send(drag, kHookBeginDrag, &Component::OnBeginDrag, "OnBeginDrag", e);
        if (press) Send(press, kHookPointerUp, &Component::OnPointerUp, "OnPointerUp", e);
        it = pointers_.find(id);
        if (it == pointers_.end()) return;
    }
    // The move that starts a drag also sends OnDrag, with the same delta. The target is fetched
    // again because OnBeginDrag may have destroyed it.
    if (GameObject* still = it->second.drag.Get())
        Send(still, kHookDrag, &Component::OnDrag, "OnDrag", EventFor(id, it->second, delta, nullptr));
}

void UiSystem::Up(int64_t id, Vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down) return;
    // Works on a copy with the entry already erased, so a handler that presses again with this id
    // or clears the map does not disturb this release.
    Contact p = it->second;
    pointers_.erase(it);
    const Vec2 delta = position - p.position;
    p.position = position;
    p.down = false;
    const std::vector<Element> elements = Collect();
    const Element* hit = Hit(elements, position);
    GameObject* hovered = hit ? hit->object : nullptr;
    // Over a panel that refuses input the event still names the hovered object, but neither a
    // click nor a drop is sent.
    GameObject* over = hit && hit->group.interactable ? hit->object : nullptr;
    const PointerEvent e = EventFor(id, p, delta, hovered);
    if (GameObject* press = p.press.Get()) {
        Send(press, kHookPointerUp, &Component::OnPointerUp, "OnPointerUp", e);
        // The click handler under the release must be the pressed object itself. Sliding from a
        // button's label to its icon still clicks; if a child took the press and only its parent
        // handles clicks, nothing does.
        if (p.eligibleForClick && over && HandlerFor(over, kHookPointerClick) == press)
            Send(press, kHookPointerClick, &Component::OnPointerClick, "OnPointerClick", e);
    }
    if (p.dragging) {
        if (over) Send(HandlerFor(over, kHookDrop), kHookDrop, &Component::OnDrop, "OnDrop", e);
        // Sent even when the release is over nothing, so a drag that began gets its end.
        Send(p.drag.Get(), kHookEndDrag, &Component::OnEndDrag, "OnEndDrag", e);
    }
}

void UiSystem::BeginFrame() {
    // Handlers that inject pointer events wait for the next frame.
    std::vector<Queued> queue;
    queue.swap(queue_);
    // If a handler unloads the scene, this batch still runs on: its later moves and releases find
    // no contact and are ignored, while a later press starts a new one.
    for (const Queued& q : queue) {
        switch (q.phase) {
            case PointerPhase::Down: Down(q.id, q.position); break;
            case PointerPhase::Move: Move(q.id, q.position); break;
            case PointerPhase::Up: Up(q.id, q.position); break;
        }
    }
    // Comes after the queue, so the virtual controls are applied to the input with this frame's
    // pointer events already delivered.
    controls_.Apply(engine_->input());
}

void UiSystem::LateUpdate(float) {
    drawList_.Clear();
    for (const Element& e : Collect()) {
        // Draw may append several commands or none; those from this index on belong to the
        // element. They are stamped with the mask's rectangle afterwards, replacing a clip that
        // Draw set itself.
        const size_t first = drawList_.cmds.size();
        Guarded(e.graphic, "Draw", [&] { e.graphic->Draw(drawList_, e.placement, e.group.alpha); });
        if (!e.clipped) continue;
        for (size_t i = first; i < drawList_.cmds.size(); ++i) {
            UiDrawCmd& cmd = drawList_.cmds[i];
            cmd.clip = true;
            cmd.clipMin = e.clip.min;
            cmd.clipMax = e.clip.max;
        }
    }
}

void UiSystem::ReleaseAllPointers() {
    // Only queues the releases, so pointers_ does not change under this loop; the handlers run at
    // the next BeginFrame.
    for (const auto& [id, p] : pointers_)
        if (p.down) PointerUp(id, p.position);
}

std::vector<std::string> UiSystem::TouchSizeFaults() const {
    std::vector<std::string> faults;
    // Half a unit of slack absorbs rounding in the layout: with a minimum of 88, a side of 87.6
    // passes and 87.4 does not.
    auto small = [](Vec2 size) { return size.x < Selectable::kMinTouchSize - 0.5f || size.y < Selectable::kMinTouchSize - 0.5f; };
    std::vector<const GameObject*> seen;
    for (const Element& e : Collect()) {
        // An object with several graphics appears once for each, but is reported on once. One
        // without an enabled graphic does not appear in Collect and is not checked.
        if (std::find(seen.begin(), seen.end(), e.object) != seen.end()) continue;
        seen.push_back(e.object);
        // Back from pixels to canvas units, so the result does not depend on the screen's
        // resolution.
        const Vec2 size{e.placement.rect.Size().x / e.placement.unit.x, e.placement.rect.Size().y / e.placement.unit.y};
        char dims[64];
        std::snprintf(dims, sizeof dims, "%.0f x %.0f", size.x, size.y);
        for (const auto& c : e.object->Components()) {
            const bool control = dynamic_cast<const Button*>(c.get()) || dynamic_cast<const Toggle*>(c.get()) ||
                                 dynamic_cast<const InputField*>(c.get()) || dynamic_cast<const TouchButton*>(c.get()) ||
                                 dynamic_cast<const Joystick*>(c.get());
            if (control && c->IsActiveAndEnabled() && small(size))
                faults.push_back(c->Describe() + " is " + dims + " canvas units; a touch control needs at least 88 on each side");
            if (auto* t = dynamic_cast<const Text*>(c.get()); t && t->Enabled() && !t->text.empty() && t->fontSize < Text::kBodySize)
                faults.push_back(c->Describe() + " has font size " + std::to_string(t->fontSize) + "; body text needs at least 24");
        }
    }
    return faults;
}

// Drops everything without sending OnPointerUp, OnEndDrag or EndEdit to the objects that are going
// away.
void UiSystem::SceneUnloading() {
    pointers_.clear();
    queue_.clear();
    selected_ = nullptr;
}

// ---- selection and text ----------------------------------------------------------------------

void UiSystem::SetSelected(GameObject* object) {
    GameObject* previous = selected_.Get();
    if (previous == object) return;
    // Changed before EndEdit runs, so an end-of-edit handler that asks for the selection sees the
    // new one. Selecting the same object again returned above and does not end its edit.
    selected_ = object;
    if (previous)
        if (InputField* field = previous->GetComponent<InputField>()) field->EndEdit();
}

void UiSystem::TypeText(const std::string& utf8) {
    if (GameObject* s = selected_.Get())
        if (InputField* field = s->GetComponent<InputField>()) field->Append(utf8);
}

void UiSystem::Backspace() {
    if (GameObject* s = selected_.Get())
        if (InputField* field = s->GetComponent<InputField>()) field->Backspace();
}

// Ends the edit but keeps the field selected, so a later change of selection calls EndEdit on it
// again.
void UiSystem::Submit() {
    if (GameObject* s = selected_.Get())
        if (InputField* field = s->GetComponent<InputField>()) field->EndEdit();
}

// ---- automation ------------------------------------------------------------------------------

bool UiSystem::Click(GameObject* object, std::string& error) {
    Vec2 centre;
    if (!Pressable(object, centre, error)) return false;
    // True means the press is queued, not delivered. Both events run in the same BeginFrame with
    // their own hit tests, so a change made before then can still redirect them.
    PointerDown(kClickPointerId, centre);
    PointerUp(kClickPointerId, centre);
    return true;
}

// Checks the specific causes before the hit test, so that `error` names the real reason instead of
// a bare miss. `centre` is written as soon as the placement is known and may be set even when the
// result is false.
bool UiSystem::Pressable(GameObject* object, Vec2& centre, std::string& error) const {
    if (!object) {
        error = "no such object";
        return false;
    }
    const std::string path = object->Path();
    if (!object->activeInHierarchy()) {
        error = path + " is hidden (inactive)";
        return false;
    }
    for (const GameObject* o = object; o; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>(); c && !c->Enabled()) {
            error = path + " is hidden (its canvas on " + o->Path() + " is disabled)";
            return false;
        }
    }
    UiPlacement placed;
    if (!Placement(object, placed)) {
        error = path + " is not on a canvas";
        return false;
    }
    centre = placed.rect.Center();
    if (placed.rect.Size().x <= 0 || placed.rect.Size().y <= 0) {
        error = path + " has no area on screen";
        return false;
    }
    if (!UiRect{{0, 0}, screen_}.Contains(centre)) {
        error = path + " is off screen, its centre at " + Point(centre);
        return false;
    }
    const GroupState group = GroupStateOf(object);
    if (!group.blocksRaycasts) {
        error = path + " lets presses through (the panel group on " + group.passing->Path() + " does not block raycasts)";
        return false;
    }
    if (!group.interactable) {
        error = path + " refuses input (the panel group on " + group.refusing->Path() + " is not interactable)";
        return false;
    }
    const std::vector<Element> elements = Collect();
    const Element* hit = Hit(elements, centre);
    if (!hit) {
        error = "nothing at the centre of " + path + " " + Point(centre) + " takes presses (no raycast target)";
        return false;
    }
    // A hit on a descendant counts, such as the label that covers a button's centre.
    if (!hit->object->IsChildOf(object)) {
        error = path + " is covered at its centre " + Point(centre) + " by " + hit->object->Path();
        return false;
    }
    // The object's own groups passed above, so a refusal here comes from a group further down,
    // between it and the graphic that was hit.
    if (!hit->group.interactable) {
        error = path + " refuses input (a panel group inside it is not interactable)";
        return false;
    }
    if (Selectable* s = NearestInChain<Selectable>(hit->object); s && !s->IsInteractable()) {
        error = s->Describe() + " is not interactable";
        return false;
    }
    // Searches upwards from the hit as Down does, so asking for a button's label succeeds through
    // the button's handler.
    if (!HandlerFor(hit->object, kHookPointerDown | kHookPointerClick)) {
        error = "nothing at the centre of " + path + " handles a press";
        return false;
    }
    return true;
}

}  // namespace kd
