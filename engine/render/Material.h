// Surface looks: a colour and an optional main texture, and the image files textures come from.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace kd {

// The asset kind of texture files (PNG) in scene data.
struct Texture {
    static constexpr const char* kAssetKind = "texture";
    static std::vector<std::string> Extensions() { return {".png"}; }
};

// Held by value: every renderer has its own copy, so changing one renderer's material never
// changes another's, even when both started from the same scene data.
struct Material {
    Color color{1, 1, 1, 1};      // multiplies the texture; alpha is ignored for opaque meshes
    Asset<Texture> mainTexture;   // empty: plain colour
    bool operator==(const Material&) const = default;
};

}  // namespace kd
