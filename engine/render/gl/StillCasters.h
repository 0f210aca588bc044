// Tells still shadow casters from moving ones across frames, so the sun's depth for the still ones
// can be drawn once into a map of their own and reused while nothing about them changes.
//
// A caster counts as still once its mesh and model matrix have stayed the same for `settleFrames`
// frames in a row; one that moves goes back to moving at once. The still map must be drawn again
// when the light's matrix changes, a still caster moves or changes mesh, a caster settles, or a
// still caster is missing from a frame (switched off, destroyed, castShadows cleared, out of the
// light's box). Casters without an id (0) always count as moving.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace kd {

class StillCasters {
public:
    static constexpr uint64_t kSettleFrames = 20;

    // Starts a frame whose still map would be drawn with `light` (the sun's view-projection).
    void Begin(const Mat4& light);
    // Notes a caster inside the light's box; true when its depth belongs in the still map.
    bool Note(uint64_t id, MeshId mesh, const Mat4& model);
    // Ends the frame: true when the still map must be drawn again, with the casters Note called
    // still this frame. Forgets the casters this frame did not note.
    bool End();
    // Forces a redraw next frame (the map's contents were lost or never drawn).
    void Invalidate() { dirty_ = true; }

private:
    struct Caster {
        MeshId mesh = 0;
        Mat4 model;
        uint64_t changed = 0;  // the frame its mesh or model last changed
        uint64_t seen = 0;     // the last frame it was noted
        bool still = false;
    };
    std::unordered_map<uint64_t, Caster> casters_;
    Mat4 light_;
    uint64_t frame_ = 0;
    bool dirty_ = true;
};

}  // namespace kd
