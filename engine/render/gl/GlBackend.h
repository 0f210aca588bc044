// The OpenGL ES 3.0 back end (also run on desktop 3.3 core contexts).
//
// A frame goes: sun shadow map (depth only) -> clear -> opaque meshes, instanced per mesh and
// texture, each at the level of detail its on-screen size calls for -> the sky in the pixels they
// left empty -> blended sprites -> (multisample resolve) -> UI quads, batched per texture and clip
// rectangle. Everything lands in the back end's own framebuffer, which Present() blits to the
// window and ReadPixels() reads, so a screenshot taken between frames sees the last frame whole.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlApi.h"

namespace kd {

struct GlBackendOptions {
    bool es = true;          // the context is OpenGL ES (else desktop core)
    int samples = 0;         // multisampling of the 3D view; 0 or 1: none
    int shadowMapSize = 1024;  // texels on a side; 16-bit depth
};

class GlBackend final : public RenderBackend {
public:
    // Needs a current context. Null (with the reason in `error`) when entry points are missing or a
    // shader does not build.
    static std::unique_ptr<GlBackend> Create(GlApi::Loader loader, const GlBackendOptions& options, std::string* error);
    ~GlBackend() override;

    MeshId CreateMesh(const MeshData& mesh) override;
    void DestroyMesh(MeshId mesh) override;
    void Draw(const FrameDesc& frame) override;
    void Present(int drawableWidth, int drawableHeight) override;
    bool ReadPixels(Bitmap& out) override;
    std::string Description() const override;

    // Draw calls issued by the last Draw (batches, not objects).
    int LastDrawCalls() const { return drawCalls_; }
    // The GL error flags raised since the last call (0: none), cleared; for tests and debug checks.
    unsigned DrainErrors();

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        float radius = 0;  // bounding sphere about the mesh origin
        bool closed = false;  // see MeshData::closed
    };
    struct GpuTexture {
        GLuint texture = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        bool mipmaps = false;  // built on first use by a mesh; the UI and sprites sample level 0
        std::weak_ptr<const Bitmap> source;
    };
    struct Programs {
        GLuint lit[4] = {};  // by LitFeature bits
        GLuint depth = 0, sky = 0, sprite = 0, ui = 0;
    };

    GlBackend() = default;
    bool Init(GlApi::Loader loader, const GlBackendOptions& options, std::string* error);
    void EnsureTargets(int width, int height);
    void ReleaseTargets();
    // The texture for `bitmap` (uploaded again when its version changed); the white texture for
    // null or a malformed bitmap. `mipmaps`: the caller samples with a mipmapped filter.
    GLuint Texture(const std::shared_ptr<const Bitmap>& bitmap, bool mipmaps = false);
    void SweepTextures();
    GLint U(GLuint program, const char* name);

    Mat4 SunMatrix(const FrameDesc& frame) const;
    void DrawShadows(const FrameDesc& frame, const Mat4& lightViewProj);
    void DrawSky(const FrameDesc& frame, const ViewDesc& view);
    void DrawOpaque(const FrameDesc& frame, const ViewDesc& view, const Mat4& lightViewProj, bool shadows);
    // Sets the lit program's per-view uniforms.
    void SetLitUniforms(GLuint program, const FrameDesc& frame, const ViewDesc& view, const Mat4& lightViewProj);
    // Draws the items whose bounds touch the clip volume of `cullViewProj`, batch by batch from
    // the nearest. The shadow pass takes only the casters, culls back faces of closed meshes and
    // never draws the near meshes; the lit pass picks the program variant of each batch from
    // `litFeatures` and whether it is textured.
    void DrawBatches(const std::vector<DrawItem>& items, bool shadowPass, const Mat4& cullViewProj, unsigned litFeatures = 0);
    void DrawInstanced(size_t begin, size_t end);
    void DrawSprites(const FrameDesc& frame, const ViewDesc& view);
    void DrawUi(const FrameDesc& frame);

    GlApi gl_;
    GlBackendOptions options_;
    Programs programs_;
    std::unordered_map<GLuint, std::unordered_map<std::string, GLint>> uniforms_;
    std::unordered_map<MeshId, GpuMesh> meshes_;
    MeshId nextMesh_ = 1;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    GLuint white_ = 0;
    GLuint meshSampler_ = 0, uiSampler_ = 0;
    GLuint instanceVbo_ = 0;
    GLuint spriteVao_ = 0, spriteVbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint emptyVao_ = 0;
    GLuint shadowTex_ = 0, shadowFbo_ = 0;
    // The frame: `fbo_` holds the finished picture; `msFbo_` the multisampled 3D view when used.
    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    GLuint msFbo_ = 0, msColorRb_ = 0, msDepthRb_ = 0;
    int width_ = 0, height_ = 0;
    bool hasFrame_ = false;
    uint64_t frameIndex_ = 0;
    int drawCalls_ = 0;
    std::vector<float> scratch_;
    struct Choice {
        MeshId mesh;              // the one chosen for the item (near or far)
        const DrawItem* item;
        float distance;           // from the eye, metres
    };
    std::vector<Choice> lodChoice_;  // DrawBatches' working list
    struct Batch {
        size_t begin, end;        // in lodChoice_
        float nearest;            // the nearest item's distance
    };
    std::vector<Batch> batches_;
    Vec3 lodEye_;
    float lodScale_ = 1;
};

}  // namespace kd
