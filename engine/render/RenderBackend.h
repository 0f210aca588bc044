// The seam between the scene layer (Renderer, which reads cameras, renderers and lights off the
// scene) and the graphics API. The scene layer describes a whole frame in plain data; a back end
// turns that into draw calls. Only engine/render/gl knows OpenGL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bitmap.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiDraw.h"

namespace kd {

using MeshId = uint32_t;  // 0: none

// One opaque mesh instance. Items sharing mesh and texture are drawn in one batch.
struct DrawItem {
    MeshId mesh = 0;
    MeshId farMesh = 0;   // a coarser version for small on-screen sizes and shadows; 0: none
    MeshId tinyMesh = 0;  // the coarsest, for items a few pixels across (and their shadows); 0: none
    Mat4 model;
    Color color{1, 1, 1, 1};
    std::shared_ptr<const Bitmap> texture;  // null: plain colour
    Vec4 uvRect{0, 0, 1, 1};  // the texture region (x, y, width, height in 0..1) the mesh's uv square maps to
    bool castShadows = true;
    // Names the same renderer from frame to frame (0: none), so the back end can keep the shadows of
    // casters that stay put instead of drawing them every frame.
    uint64_t id = 0;
};

// A camera-facing quad in the world (markers, particles), blended after the opaque scene.
struct SpriteItem {
    Vec3 position;   // world centre
    Vec2 size{1, 1}; // world metres
    Color color{1, 1, 1, 1};
    std::shared_ptr<const Bitmap> texture;  // null: a soft round dot
};

struct SunDesc {
    bool present = false;
    Vec3 direction{0, -1, 0};  // the way the light travels, unit
    Color color{1, 1, 1, 1};
    float intensity = 1;
    bool shadows = true;
};

struct EnvironmentDesc {
    Color ambient{0.40f, 0.42f, 0.47f, 1};   // added to every lit surface
    Color skyTop{0.36f, 0.60f, 0.92f, 1};
    Color skyHorizon{0.78f, 0.88f, 0.97f, 1};
    Color ground{0.66f, 0.74f, 0.78f, 1};    // the sky below the horizon (hazy, to meet the fog)
    bool fog = true;
    Color fogColor{0.78f, 0.88f, 0.97f, 1};
    float fogStart = 30, fogEnd = 120;       // metres from the eye
};

struct ViewDesc {
    Mat4 view, projection;
    Vec3 eye;
    bool skyGradient = true;                 // false: clear to clearColor
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    float shadowDistance = 40;               // metres around the view that the sun's shadows cover
};

struct FrameDesc {
    int width = 0, height = 0;               // pixels
    bool hasView = false;                    // false: no camera; only the clear colour and UI
    ViewDesc view;                           // the camera whose picture fills the frame
    std::vector<ViewDesc> overlays;          // depth-only cameras above it, drawn in order over it
    SunDesc sun;
    EnvironmentDesc environment;
    std::vector<DrawItem> opaque;
    std::vector<SpriteItem> sprites;
    const UiDrawList* ui = nullptr;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual MeshId CreateMesh(const MeshData& mesh) = 0;
    virtual void DestroyMesh(MeshId mesh) = 0;
    // Draws the frame into the back end's own colour buffer, which stays readable until the next Draw.
    virtual void Draw(const FrameDesc& frame) = 0;
    // Copies the last drawn frame to the window's drawable of the given size (scaled to fit).
    virtual void Present(int drawableWidth, int drawableHeight) = 0;
    // The last drawn frame, RGBA rows top to bottom; false before any frame.
    virtual bool ReadPixels(Bitmap& out) = 0;
    // "OpenGL ES 3.2 Mesa ... / llvmpipe": what the driver says it is.
    virtual std::string Description() const = 0;
};

}  // namespace kd
