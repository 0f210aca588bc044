/*
 * Turns raw up and down writes into per-frame edges. Set changes `down` at once and latches
 * `pressed` or `released`; BeginFrame then has Advance turn the latches into the edges that the
 * getters read until the next frame. SetButtonNow skips the latches and writes the edges directly.
 * Axes have no edges and just keep their last value.
 */
#include "engine/input/Input.h"

namespace kd {

void Input::Set(std::map<std::string, State, std::less<>>& table, std::string_view name, bool down) {
    auto it = table.find(name);
    if (it == table.end()) it = table.emplace(std::string(name), State{}).first;
    State& s = it->second;
    // Only a change of state latches, so writing the same state again, as key repeat does, makes
    // no new edge.
    if (down && !s.down) s.pressed = true;
    if (!down && s.down) s.released = true;
    s.down = down;
}

const Input::State* Input::Find(const std::map<std::string, State, std::less<>>& table, std::string_view name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

void Input::Advance(std::map<std::string, State, std::less<>>& table) {
    for (auto& [name, s] : table) Advance(s);
}

void Input::Advance(State& s) {
    // Read before the flag is cleared, because the tap branch below may set it again for the next
    // frame.
    const bool deferredUp = s.deferUp;
    s.deferUp = false;
    s.downEdge = s.pressed;
    if (s.pressed && !s.down) {
        // A tap that went down and up between two frames reads as held this frame, released the next.
        s.upEdge = false;
        s.deferUp = true;
    } else {
        // Both edges can be true together: a held key that is released and pressed again between
        // frames has both latches set and ends down.
        s.upEdge = s.released || deferredUp;
    }
    s.pressed = s.released = false;
}

void Input::SetKey(std::string_view key, bool down) { Set(keys_, key, down); }
void Input::SetButton(std::string_view button, bool down) { Set(buttons_, button, down); }

void Input::SetButtonNow(std::string_view button, bool down) {
    auto it = buttons_.find(button);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(button), State{}).first;
    State& s = it->second;
    if (down == s.down) return;
    s.down = down;
    if (down) {
        s.downEdge = true;
    } else if (s.downEdge) {
        // The down edge is already showing in this frame, so the up edge is left for Advance at
        // the next BeginFrame.
        s.deferUp = true;
    } else {
        s.upEdge = true;
    }
}

void Input::SetAxis(std::string_view axis, float value) {
    auto it = axes_.find(axis);
    if (it == axes_.end()) axes_.emplace(std::string(axis), value);
    else it->second = value;
}

void Input::SetPointer(Vec2 position, bool down) {
    pointer_ = position;
    if (down && !pointerState_.down) pointerState_.pressed = true;
    if (!down && pointerState_.down) pointerState_.released = true;
    pointerState_.down = down;
}

void Input::ReleaseAll() {
    // Set finds the existing entry here and inserts nothing, so the map keeps its shape under the
    // loop. The up edges appear at the next BeginFrame.
    for (auto& [name, s] : keys_) Set(keys_, name, false);
    for (auto& [name, s] : buttons_) Set(buttons_, name, false);
    for (auto& [name, v] : axes_) v = 0;
    SetPointer(pointer_, false);
}

bool Input::GetKey(std::string_view key) const {
    const State* s = Find(keys_, key);
    return s && (s->down || s->downEdge);
}
bool Input::GetKeyDown(std::string_view key) const {
    const State* s = Find(keys_, key);
    return s && s->downEdge;
}
bool Input::GetKeyUp(std::string_view key) const {
    const State* s = Find(keys_, key);
    return s && s->upEdge;
}
float Input::GetAxis(std::string_view axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second;
}
bool Input::GetButton(std::string_view button) const {
    const State* s = Find(buttons_, button);
    return s && (s->down || s->downEdge);
}
bool Input::GetButtonDown(std::string_view button) const {
    const State* s = Find(buttons_, button);
    return s && s->downEdge;
}
bool Input::GetButtonUp(std::string_view button) const {
    const State* s = Find(buttons_, button);
    return s && s->upEdge;
}

void Input::BeginFrame() {
    Advance(keys_);
    Advance(buttons_);
    Advance(pointerState_);
}

}  // namespace kd
