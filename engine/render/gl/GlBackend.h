// The OpenGL ES 3.0 back end (also run on desktop 3.3 core contexts).
//
// A frame goes: sun shadow map (depth only: the still casters' map, drawn again only when they or
// the sun's box change, copied under the moving casters when there are any) -> clear -> opaque meshes, instanced per mesh and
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
#include "engine/render/gl/StillCasters.h"

namespace kd {

struct GlBackendOptions {
    bool es = true;          // the context is OpenGL ES (else desktop core)
    int samples = 0;         // multisampling of the 3D view; 0 or 1: none
    int shadowMapSize = 1024;  // texels across the shadow distance; 16-bit depth. The map itself is
                               // an eighth wider, so the sun's box can stay put while the view moves.
    bool cacheStillShadows = true;  // false: every caster drawn into the shadow map every frame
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
    // How often the still casters' shadow map has been drawn since the back end started.
    int StillShadowDraws() const { return stillDraws_; }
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
    float ShadowTexel(const FrameDesc& frame) const;  // metres
    GLuint MakeShadowMap(GLuint& fbo, std::string* error);
    void DrawShadows(const FrameDesc& frame, const Mat4& lightViewProj);
    // The shadow pass with the still casters' map kept: drawn again when StillCasters says so.
    void DrawCachedShadows();
    void DrawSky(const FrameDesc& frame, const ViewDesc& view);
    void DrawOpaque(const FrameDesc& frame, const ViewDesc& view, const Mat4& lightViewProj, bool shadows);
    // Sets the lit program's per-view uniforms.
    void SetLitUniforms(GLuint program, const FrameDesc& frame, const ViewDesc& view, const Mat4& lightViewProj);
    struct Choice {
        MeshId mesh;              // the one chosen for the item (near, far or tiny)
        const DrawItem* item;
        float distance;           // the drawing order: from the eye (metres), or along the light
    };
    // Picks the items whose bounds touch the clip volume of `cullViewProj` into lodChoice_, each at
    // the level of detail its on-screen size calls for.
    void SelectLit(const std::vector<DrawItem>& items, const Mat4& cullViewProj);
    // Picks the casters whose bounds touch the sun's box: the still ones into lodChoice_ at their
    // far mesh, the moving ones into movingChoice_ at the level of detail their on-screen size calls
    // for (never the near mesh). Every caster counts as moving when the still map is not kept.
    void SelectCasters(const std::vector<DrawItem>& items, const Mat4& lightViewProj);
    // Draws `choices` batch by batch from the nearest. The shadow pass culls back faces of closed
    // meshes; the lit pass picks the program variant of each batch from `litFeatures` and whether
    // it is textured.
    void DrawChoices(std::vector<Choice>& choices, bool shadowPass, unsigned litFeatures = 0);
    void DrawInstanced(const std::vector<Choice>& choices, size_t begin, size_t end);
    void FloatAttribute(GLuint slot, GLint count, GLsizei stride, size_t offset);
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
    // The frame's shadow map, the still casters' one, and the one the lit pass samples (either).
    GLuint shadowTex_ = 0, shadowFbo_ = 0;
    GLuint stillTex_ = 0, stillFbo_ = 0;
    GLuint sampledShadow_ = 0;
    int shadowSide_ = 0;  // texels on a side of both maps
    StillCasters still_;
    int stillDraws_ = 0;
    // Texel rectangles of the shadow maps (x0, y0 inclusive; x1, y1 exclusive).
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        void Add(const TexelRect& r);
    };
    TexelRect movingRect_;   // where this frame's moving casters fall in the map
    TexelRect shadowDirty_;  // where the frame's map differs from the still one
    bool shadowCopied_ = false;  // the frame's map holds the current still map outside shadowDirty_
    // The frame: `fbo_` holds the finished picture; `msFbo_` the multisampled 3D view when used.
    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    GLuint msFbo_ = 0, msColorRb_ = 0, msDepthRb_ = 0;
    int width_ = 0, height_ = 0;
    bool hasFrame_ = false;
    uint64_t frameIndex_ = 0;
    int drawCalls_ = 0;
    std::vector<float> scratch_;
    std::vector<Choice> lodChoice_, movingChoice_;  // the working lists of the selections above
    struct Batch {
        size_t begin, end;        // in lodChoice_
        float nearest;            // the nearest item's distance
    };
    std::vector<Batch> batches_;
    Vec3 lodEye_;
    float lodScale_ = 1;
};

}  // namespace kd
