/*
 * Gathers what the on-screen controls and the keys ask for and writes the combined result to
 * Input. Controls report axis values and button holds per source, and deltas per axis; Apply
 * merges them with the keyboard, compares axes and buttons with what it last wrote and passes on
 * the changes. Buttons go through SetButtonNow, so Apply has to run after Input::BeginFrame for
 * their edges to show in that frame.
 */
#include "engine/input/VirtualControls.h"

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace kd {

namespace {

// Puts `index` in the upper half and `gen` in the lower: index 3 with gen 2 gives 0x300000002.
uint64_t Key(Handle h) { return (static_cast<uint64_t>(h.index) << 32) | h.gen; }

struct KeyAxis {
    const char* axis;
    const char* positive[2];
    const char* negative[2];
};
constexpr KeyAxis kKeyAxes[] = {
    {"Horizontal", {"D", "RightArrow"}, {"A", "LeftArrow"}},
    {"Vertical", {"W", "UpArrow"}, {"S", "DownArrow"}},
};
struct KeyButton {
    const char* button;
    const char* key;
};
constexpr KeyButton kKeyButtons[] = {{"Jump", "Space"}, {"Sprint", "LeftShift"}};

}  // namespace

void VirtualControls::SetAxis(std::string_view axis, Handle source, float value) {
    auto it = axes_.find(axis);
    if (it == axes_.end()) it = axes_.emplace(std::string(axis), std::map<uint64_t, float>{}).first;
    // The axis stays in the map even with no sources left, so Apply still sums it to 0 and can
    // write that to Input.
    if (value == 0) it->second.erase(Key(source));
    else it->second[Key(source)] = value;
}

void VirtualControls::AddDelta(std::string_view axis, float delta) {
    auto it = deltas_.find(axis);
    if (it == deltas_.end()) deltas_.emplace(std::string(axis), delta);
    else it->second += delta;
}

void VirtualControls::HoldButton(std::string_view button, Handle source, bool held) {
    auto it = holds_.find(button);
    if (it == holds_.end()) it = holds_.emplace(std::string(button), std::set<uint64_t>{}).first;
    if (held && it->second.insert(Key(source)).second) tapped_.insert(it->first);
    else it->second.erase(Key(source));
}

void VirtualControls::Release(Handle source) {
    for (auto& [axis, sources] : axes_) sources.erase(Key(source));
    for (auto& [button, holders] : holds_) holders.erase(Key(source));
}

void VirtualControls::Apply(Input& input) {
    std::map<std::string, float, std::less<>> axes;
    for (const auto& [axis, sources] : axes_) {
        float sum = 0;
        for (const auto& [source, v] : sources) sum += v;
        axes[axis] = sum;
    }
    std::map<std::string, bool, std::less<>> buttons;
    for (const auto& [button, holders] : holds_) buttons[button] = !holders.empty();
    if (keyboard) {
        auto held = [&](const char* const (&keys)[2]) { return input.GetKey(keys[0]) || input.GetKey(keys[1]); };
        for (const KeyAxis& k : kKeyAxes) axes[k.axis] += (held(k.positive) ? 1.0f : 0.0f) - (held(k.negative) ? 1.0f : 0.0f);
        for (const KeyButton& k : kKeyButtons) buttons[k.button] = buttons[k.button] || input.GetKey(k.key);
    }
    for (auto& [axis, v] : axes) {
        // Sources add up before the limit: a stick at 0.8 with the D key gives 1.8, written as 1,
        // while a stick at -0.4 with D gives 0.6.
        v = Mathf::Clamp(v, -1.0f, 1.0f);
        auto [it, fresh] = writtenAxes_.emplace(axis, 0.0f);
        if (it->second != v) {
            input.SetAxis(axis, v);
            it->second = v;
        }
    }
    for (auto& [axis, last] : writtenDeltas_) {
        // A delta lasts for one Apply. Input keeps an axis until it is changed, so one that moved
        // last time but not this time must be set back to 0.
        if (last != 0 && !deltas_.count(axis)) {
            input.SetAxis(axis, 0);
            last = 0;
        }
    }
    for (const auto& [axis, d] : deltas_) {
        input.SetAxis(axis, d);
        writtenDeltas_[axis] = d;
    }
    deltas_.clear();
    for (const auto& [button, held] : buttons) {
        auto [it, fresh] = writtenButtons_.emplace(button, false);
        // `writtenButtons_` stays false in this case, since the button ends up released.
        if (!held && !it->second && tapped_.count(button)) {
            // Pressed and let go within one pointer pass: still one press, like a key tapped between frames.
            input.SetButtonNow(button, true);
            input.SetButtonNow(button, false);
        } else if (it->second != held) {
            input.SetButtonNow(button, held);
            it->second = held;
        }
    }
    tapped_.clear();
}

}  // namespace kd
