// The scene side of drawing: each frame it reads the live scene (the drawing camera, mesh
// renderers, the sun, render settings, billboards and particles), describes the frame in plain data
// and hands it, with the UI's draw list, to the graphics back end. Gameplay never sees the back end.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/ImageIo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"

namespace kd {

class Camera;
class Content;
class Engine;

class Renderer {
public:
    // Mesh textures come from `content` (the engine's content service), the same root as the rest.
    Renderer(std::unique_ptr<RenderBackend> backend, Content& content);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer of the running window, for the automation driver's screenshots; null when
    // headless. The most recently constructed renderer that is still alive.
    static Renderer* Active();

    // Active, enabled cameras in drawing order: ascending depth, then enable order.
    static std::vector<Camera*> CamerasInOrder(const Engine& engine);
    // The camera whose picture fills the frame: the top one that clears to the sky or a colour
    // (depth-only cameras above it draw over it; with only depth-only cameras, the lowest).
    static Camera* DrawingCamera(const Engine& engine);

    // The frame `engine`'s scene would draw at width x height pixels with `ui` on top (may be null).
    FrameDesc BuildFrame(const Engine& engine, int width, int height, const UiDrawList* ui);
    // Builds and draws the frame into the back end's buffer.
    void Render(const Engine& engine, int width, int height, const UiDrawList* ui);
    // Shows the last frame in the window's drawable.
    void Present(int drawableWidth, int drawableHeight) { backend_->Present(drawableWidth, drawableHeight); }
    // The last frame as pixels (rows top to bottom); false before the first frame.
    bool ReadPixels(Bitmap& out) { return backend_->ReadPixels(out); }
    // Writes the last frame as a PNG at the frame's size; false before the first frame or when the
    // file cannot be written.
    bool Screenshot(const std::string& pngPath);

    RenderBackend& backend() { return *backend_; }
    TextureCache& textures() { return textures_; }

private:
    struct Primitive {
        MeshId near = 0, far = 0, tiny = 0;
    };
    Primitive PrimitiveMesh(MeshShape shape);
    MeshId CustomMesh(MeshRenderer& renderer);

    std::unique_ptr<RenderBackend> backend_;
    TextureCache textures_;
    std::unordered_map<int, Primitive> primitives_;
    struct Custom {
        MeshId mesh;
        uint64_t lastFrame;
    };
    std::unordered_map<uint64_t, Custom> custom_;  // by MeshRenderer::MeshKey
    uint64_t frame_ = 0;
};

}  // namespace kd
