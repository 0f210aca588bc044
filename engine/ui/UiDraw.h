// What the user-interface service hands the renderer each frame: screen-space quads in draw order
// (first drawn first). The renderer draws them over the 3D scene with alpha blending and no depth.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Bitmap.h"
#include "engine/core/Math.h"

namespace kd {

struct UiDrawCmd {
    Vec2 min, max;                        // screen pixels, origin top-left
    Vec2 uvMin{0, 0}, uvMax{1, 1};        // texture coordinates, (0,0) the bitmap's top-left
    Color color{1, 1, 1, 1};              // multiplies the texture (or is the colour when none)
    std::shared_ptr<const Bitmap> image;  // null: a plain colour quad
    bool clip = false;                    // when set, nothing outside clipMin..clipMax is drawn
    Vec2 clipMin, clipMax;
};

struct UiDrawList {
    std::vector<UiDrawCmd> cmds;
    void Clear() { cmds.clear(); }
};

}  // namespace kd
