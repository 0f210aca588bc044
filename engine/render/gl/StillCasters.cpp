/*
 * Decides each frame which shadow casters may sit in a reused depth map and whether that map needs
 * redrawing; the calls must run Begin, then Note per caster, then End, since they share frame_ and
 * dirty_.
 */
#include "engine/render/gl/StillCasters.h"

namespace kd {

void StillCasters::Begin(const Mat4& light) {
    ++frame_;
    if (!(light == light_)) {
        light_ = light;
        dirty_ = true;
    }
}

bool StillCasters::Note(uint64_t id, MeshId mesh, const Mat4& model) {
    if (id == 0) return false;
    auto [it, added] = casters_.try_emplace(id);
    Caster& c = it->second;
    c.seen = frame_;
    if (added || c.mesh != mesh || !(c.model == model)) {
        c.mesh = mesh;
        c.model = model;
        c.changed = frame_;
        if (c.still) dirty_ = true;
        c.still = false;
        return false;
    }
    // A caster last changed in frame 100 becomes still in frame 120.
    if (!c.still && frame_ - c.changed >= kSettleFrames) {
        c.still = true;
        dirty_ = true;
    }
    return c.still;
}

bool StillCasters::End() {
    for (auto it = casters_.begin(); it != casters_.end();) {
        if (it->second.seen != frame_) {
            if (it->second.still) dirty_ = true;
            it = casters_.erase(it);
        } else {
            ++it;
        }
    }
    const bool redraw = dirty_;
    dirty_ = false;
    return redraw;
}

}  // namespace kd
