/*
 * Drags items onto targets of the same name with pointer events, spread over many calls of Tick.
 * An idle Tick collects the pairs, waits out the reaction time and the pause, and has Begin put
 * the finger down. Later Ticks move and lift it, then Finish judges the result and counts the try.
 * The end points are fixed in Begin, so a running drag does not look for pairs again.
 */
#include "app/AutoplayDrag.h"

#include <string_view>

#include "app/AutoplayGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace kd::autoplay {

namespace {

Vec2 CentreOf(const UiSystem& ui, const GameObject* o) {
    UiPlacement placed;
    // The fallback lies outside the screen, so OnScreen turns down a target without a placement.
    return ui.Placement(o, placed) ? placed.rect.Center() : Vec2{-1, -1};
}

bool OnScreen(const UiSystem& ui, Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < ui.ScreenSize().x && p.y < ui.ScreenSize().y; }

}  // namespace

std::vector<Dragger::Pair> Dragger::Pairs(const Engine& engine) const {
    std::vector<GameObject*> items, targets;
    engine.ForEachComponent(false, [&](Component* c) {
        if (!c->IsActiveAndEnabled()) return true;
        const std::string_view type = c->TypeName();
        if (type == game::kDragItem) items.push_back(c->gameObject());
        else if (type == game::kDropTarget) targets.push_back(c->gameObject());
        return true;
    });
    std::vector<Pair> pairs;
    for (GameObject* item : items)
        for (GameObject* target : targets)
            if (target->name == item->name && TriesOf(item->GetHandle()) < kTriesPerItem) {
                pairs.push_back({item, target});
                break;
            }
    return pairs;
}

int Dragger::TriesOf(Handle item) const {
    for (const auto& [h, n] : tries_)
        if (h == item) return n;
    return 0;
}

bool Dragger::Begin(Engine& engine, const Pair& pair, double now) {
    UiSystem* ui = engine.GetService<UiSystem>();
    Vec2 centre;
    std::string why;
    // The finger goes where the item shows; an item covered or off screen waits.
    if (!ui->Pressable(pair.item, centre, why)) return false;
    to_ = CentreOf(*ui, pair.target);
    // Both ends are checked before the finger goes down, so a false return leaves nothing pressed
    // and Tick can try the next pair.
    if (!OnScreen(*ui, to_)) return false;
    from_ = centre;
    item_ = pair.item->GetHandle();
    target_ = pair.target->GetHandle();
    // The paths are kept as text because the item may no longer resolve when Finish writes the
    // trace.
    itemPath_ = pair.item->Path();
    targetPath_ = pair.target->Path();
    ui->PointerDown(finger_, from_);
    dragging_ = true;
    frame_ = 0;
    nextAt_ = now;
    return true;
}

void Dragger::Finish(const std::function<void(const std::string&)>& say, double now) {
    dragging_ = false;
    nextAt_ = now + kPauseSeconds;
    bool counted = false;
    for (auto& [h, n] : tries_)
        if (h == item_) counted = ++n;
    if (!counted) tries_.emplace_back(item_, 1);
    auto* item = dynamic_cast<GameObject*>(Object::Resolve(item_));
    // An item that is gone or inactive counts as placed; one still showing came back.
    if (!item || !item->activeInHierarchy()) {
        ++dropped_;
        say("dragged " + itemPath_ + " onto its place " + targetPath_ + " (" + std::to_string(dropped_) + " placed)");
    } else {
        say("dragged " + itemPath_ + " to " + targetPath_ + " but it came back");
    }
}

bool Dragger::Tick(Engine& engine, double now, const std::function<void(const std::string&)>& say) {
    UiSystem* ui = engine.GetService<UiSystem>();
    if (!ui) return false;
    if (dragging_) {
        ++frame_;
        // Frames 1 to 12 move the finger by twelfths (frame 3 is a quarter of the way), frame 13
        // lifts it and frame 14 calls Finish.
        if (frame_ <= kMoveFrames) {
            ui->PointerMove(finger_, Vec2::Lerp(from_, to_, static_cast<float>(frame_) / kMoveFrames));
        } else if (frame_ == kMoveFrames + 1) {
            ui->PointerUp(finger_, to_);
        } else {
            Finish(say, now);  // the drop was dispatched at this frame's start
        }
        return true;
    }
    const std::vector<Pair> pairs = Pairs(engine);
    if (pairs.empty()) {
        // Restarts the reaction wait for the next time items show.
        seenSince_ = -1;
        return false;
    }
    if (seenSince_ < 0) seenSince_ = now;
    if (now - seenSince_ < kReactionSeconds || now < nextAt_) return true;
    for (const Pair& pair : pairs)
        if (Begin(engine, pair, now)) return true;
    return true;
}

}  // namespace kd::autoplay
