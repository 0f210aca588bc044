/*
 * Creates, caches and releases the OpenGL objects behind the renderer: programs, meshes, textures,
 * shadow maps and the offscreen targets. Create loads the entry points and builds everything of
 * fixed size, or returns null with the reason in the error string. Meshes are uploaded once and
 * looked up by id, while bitmaps are uploaded when first asked for and again when their version
 * changes. EnsureTargets sizes the offscreen framebuffer that Present copies to the window and
 * ReadPixels copies to memory. The GL context must be current for all of this, destruction
 * included.
 */
#include "engine/render/gl/GlBackend.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/gl/GlShaders.h"

namespace kd {

std::unique_ptr<GlBackend> GlBackend::Create(GlApi::Loader loader, const GlBackendOptions& options, std::string* error) {
    std::unique_ptr<GlBackend> backend(new GlBackend());
    if (!backend->Init(loader, options, error)) return nullptr;
    return backend;
}

bool GlBackend::Init(GlApi::Loader loader, const GlBackendOptions& options, std::string* error) {
    if (!gl_.Load(loader, error)) return false;
    options_ = options;
    // A request for 8192 becomes 4096. The maps are made an eighth larger than this value: 2048
    // gives a side of 2048 + 256 = 2304.
    options_.shadowMapSize = std::clamp(options_.shadowMapSize, 256, 4096);
    // The two arrays are parallel: entry i of slots receives the program built from entry i of
    // kinds, so their order and the loop's count must change together.
    const ShaderKind kinds[] = {ShaderKind::Depth, ShaderKind::Sky, ShaderKind::Sprite, ShaderKind::Ui};
    GLuint* slots[] = {&programs_.depth, &programs_.sky, &programs_.sprite, &programs_.ui};
    for (int i = 0; i < 4; ++i) {
        *slots[i] = BuildProgram(gl_, kinds[i], options_.es, error);
        if (!*slots[i]) return false;
    }
    // The feature value is also the array index, and 0 to 3 covers the combinations of two flag
    // bits. Building all four here means a shader that fails to compile stops Init, not a later
    // frame.
    for (unsigned features = 0; features < 4; ++features) {
        programs_.lit[features] = BuildProgram(gl_, ShaderKind::Lit, options_.es, error, features);
        if (!programs_.lit[features]) return false;
    }

    // Plain-colour draws sample this, so every draw goes through the one textured path.
    const uint8_t white[4] = {255, 255, 255, 255};
    gl_.GenTextures(1, &white_);
    gl_.BindTexture(GL_TEXTURE_2D, white_);
    // At 1x1 this single level is already a full mip chain, so the texture also works under the
    // mipmapped mesh sampler.
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A bound sampler overrides the texture's own filter and wrap settings, so one bitmap can
    // repeat with mip levels on a mesh and be clamped in the UI. Under this sampler a larger
    // texture without mip levels is incomplete, so meshes need Texture called with mipmaps set.
    gl_.GenSamplers(1, &meshSampler_);
    gl_.SamplerParameteri(meshSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl_.SamplerParameteri(meshSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.SamplerParameteri(meshSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl_.SamplerParameteri(meshSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl_.GenSamplers(1, &uiSampler_);
    gl_.SamplerParameteri(uiSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.SamplerParameteri(uiSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.SamplerParameteri(uiSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.SamplerParameteri(uiSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Has to exist before the first CreateMesh, which records this buffer in the mesh's vertex
    // array.
    gl_.GenBuffers(1, &instanceVbo_);
    // A desktop core context rejects draws with no vertex array bound, even those that read no
    // attributes.
    gl_.GenVertexArrays(1, &emptyVao_);

    // Sprites: centre (3), corner (3), uv (2), colour (4).
    gl_.GenVertexArrays(1, &spriteVao_);
    gl_.GenBuffers(1, &spriteVbo_);
    gl_.BindVertexArray(spriteVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    // 3 + 3 + 2 + 4 = 12 floats, or 48 bytes, with fields at bytes 0, 12, 24 and 32. The corner
    // travels in the normal's slot.
    const GLsizei spriteStride = 12 * sizeof(float);
    FloatAttribute(kAttribPosition, 3, spriteStride, 0);
    FloatAttribute(kAttribNormal, 3, spriteStride, 3 * sizeof(float));
    FloatAttribute(kAttribUv, 2, spriteStride, 6 * sizeof(float));
    FloatAttribute(kAttribColor, 4, spriteStride, 8 * sizeof(float));

    // UI: position (2), uv (2), colour (4).
    gl_.GenVertexArrays(1, &uiVao_);
    gl_.GenBuffers(1, &uiVbo_);
    gl_.BindVertexArray(uiVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // 2 + 2 + 4 = 8 floats, or 32 bytes, with fields at bytes 0, 8 and 16.
    const GLsizei uiStride = 8 * sizeof(float);
    FloatAttribute(kAttribPosition, 2, uiStride, 0);
    FloatAttribute(kAttribUv, 2, uiStride, 2 * sizeof(float));
    FloatAttribute(kAttribColor, 4, uiStride, 4 * sizeof(float));
    gl_.BindVertexArray(0);

    // The map spans an eighth more than the shadow distance needs, so the sun's box moves in steps
    // of that eighth (see SunMatrix) and the still casters' map stays valid in between.
    shadowSide_ = options_.shadowMapSize + options_.shadowMapSize / 8;
    if (!(shadowTex_ = MakeShadowMap(shadowFbo_, error)) || !(stillTex_ = MakeShadowMap(stillFbo_, error))) return false;
    sampledShadow_ = shadowTex_;
    return true;
}

GLuint GlBackend::MakeShadowMap(GLuint& fbo, std::string* error) {
    // 16-bit depth: half the memory traffic of 24 bits, for writing the map and for every lookup,
    // and fine enough for the few hundred metres of depth a sun's box spans.
    const int s = shadowSide_;
    GLuint tex = 0;
    gl_.GenTextures(1, &tex);
    gl_.BindTexture(GL_TEXTURE_2D, tex);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, s, s, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow lookup returns the result of reference <= stored depth instead
    // of the depth itself. ES 3.0 also needs it for the linear filters above: without it, a depth
    // texture filtered that way is incomplete.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl_.GenFramebuffers(1, &fbo);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    // There is no colour attachment, so colour writes and reads are switched off. Desktop GL can
    // otherwise report the framebuffer as incomplete.
    const GLenum none = GL_NONE;
    gl_.DrawBuffers(1, &none);
    gl_.ReadBuffer(GL_NONE);
    const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // The 0 returned here is what Init tests for. Clearing fbo as well keeps the destructor from
    // deleting a stale name.
    if (!complete) {
        if (error) *error = "the shadow map framebuffer is incomplete";
        gl_.DeleteFramebuffers(1, &fbo);
        gl_.DeleteTextures(1, &tex);
        fbo = 0;
        return 0;
    }
    return tex;
}

GlBackend::~GlBackend() {
    if (!gl_.DeleteProgram) return;  // never initialised
    for (auto& [id, m] : meshes_) {
        gl_.DeleteVertexArrays(1, &m.vao);
        gl_.DeleteBuffers(1, &m.vbo);
        gl_.DeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) gl_.DeleteTextures(1, &t.texture);
    ReleaseTargets();
    for (GLuint p : programs_.lit)
        if (p) gl_.DeleteProgram(p);
    for (GLuint p : {programs_.depth, programs_.sky, programs_.sprite, programs_.ui})
        if (p) gl_.DeleteProgram(p);
    // GL ignores the name 0 when deleting, so zero entries in these arrays need no check.
    GLuint textures[] = {white_, shadowTex_, stillTex_};
    gl_.DeleteTextures(3, textures);
    GLuint samplers[] = {meshSampler_, uiSampler_};
    gl_.DeleteSamplers(2, samplers);
    GLuint buffers[] = {instanceVbo_, spriteVbo_, uiVbo_};
    gl_.DeleteBuffers(3, buffers);
    GLuint arrays[] = {spriteVao_, uiVao_, emptyVao_};
    gl_.DeleteVertexArrays(3, arrays);
    GLuint shadowFbos[] = {shadowFbo_, stillFbo_};
    gl_.DeleteFramebuffers(2, shadowFbos);
}

std::string GlBackend::Description() const {
    auto str = [&](GLenum e) {
        // GetString returns null on an error, and a std::string must not be built from null.
        const GLubyte* s = gl_.GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " / " + str(GL_RENDERER);
}

// Looks a uniform up once per program and remembers the answer, which stays valid until the
// program is linked again. A missing uniform is cached as -1, and GL ignores uniform calls on that
// location.
GLint GlBackend::U(GLuint program, const char* name) {
    auto& table = uniforms_[program];
    auto it = table.find(name);
    if (it != table.end()) return it->second;
    GLint loc = gl_.GetUniformLocation(program, name);
    table.emplace(name, loc);
    return loc;
}

// An attribute of `count` floats at `offset` bytes into each `stride` of the bound array buffer.
void GlBackend::FloatAttribute(GLuint slot, GLint count, GLsizei stride, size_t offset) {
    gl_.EnableVertexAttribArray(slot);
    // The call stores the currently bound array buffer in the bound vertex array, so both must be
    // bound beforehand. The last argument is a byte offset despite its pointer type.
    gl_.VertexAttribPointer(slot, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

MeshId GlBackend::CreateMesh(const MeshData& mesh) {
    GpuMesh g;
    gl_.GenVertexArrays(1, &g.vao);
    gl_.GenBuffers(1, &g.vbo);
    gl_.GenBuffers(1, &g.ibo);
    gl_.BindVertexArray(g.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    FloatAttribute(kAttribPosition, 3, sizeof(Vertex), offsetof(Vertex, position));
    FloatAttribute(kAttribNormal, 3, sizeof(Vertex), offsetof(Vertex, normal));
    FloatAttribute(kAttribUv, 2, sizeof(Vertex), offsetof(Vertex, uv));
    // Per-instance data lives in the one shared instance buffer, refilled for each batch.
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The model matrix, the texture region and the colour; the shader derives the normals' matrix
    // from the model.
    const GLsizei stride = kInstanceFloats * sizeof(float);
    // An attribute holds at most four floats, so the matrix takes four slots (i = 0 to 3), the
    // texture region the fifth and the colour the sixth. The colour starts at float 20, which is
    // byte 80.
    for (GLuint i = 0; i < 6; ++i) {
        const GLuint slot = i < 5 ? kAttribModel + i : kAttribColor;
        FloatAttribute(slot, 4, stride, i * 4 * sizeof(float));
        // Steps once per instance instead of once per vertex.
        gl_.VertexAttribDivisor(slot, 1);
    }
    // The index buffer binding is part of the vertex array's state, so it must be made while g.vao
    // is still bound.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(), GL_STATIC_DRAW);
    gl_.BindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    g.closed = mesh.closed;
    // Measured from the mesh's own origin, not its centre: a vertex at (3, 4, 0) brings the radius
    // to at least 5.
    for (const Vertex& v : mesh.vertices) g.radius = std::max(g.radius, v.position.Magnitude());
    // Ids count up and are not handed out again after DestroyMesh, which does nothing for an id it
    // cannot find.
    MeshId id = nextMesh_++;
    meshes_.emplace(id, g);
    return id;
}

void GlBackend::DestroyMesh(MeshId mesh) {
    auto it = meshes_.find(mesh);
    if (it == meshes_.end()) return;
    gl_.DeleteVertexArrays(1, &it->second.vao);
    gl_.DeleteBuffers(1, &it->second.vbo);
    gl_.DeleteBuffers(1, &it->second.ibo);
    meshes_.erase(it);
}

GLuint GlBackend::Texture(const std::shared_ptr<const Bitmap>& bitmap, bool mipmaps) {
    // The upload reads width * height * 4 bytes, so a 2 x 2 bitmap needs at least 16. A null,
    // empty or short bitmap falls back to white, leaving the plain colour.
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 ||
        bitmap->rgba.size() < static_cast<size_t>(bitmap->width) * static_cast<size_t>(bitmap->height) * 4)
        return white_;
    GpuTexture& t = textures_[bitmap->id];
    t.lastUsed = frameIndex_;
    // Code that edits a bitmap's pixels must raise its version, or the old upload stays in use.
    // The texture name is kept, and TexImage2D lets the size change too.
    if (!t.texture || t.version != bitmap->version) {
        if (!t.texture) gl_.GenTextures(1, &t.texture);
        t.version = bitmap->version;
        t.source = bitmap;
        // The upload replaces only the base level, so older mip levels no longer match and must be
        // rebuilt.
        t.mipmaps = false;
        gl_.BindTexture(GL_TEXTURE_2D, t.texture);
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap->width, bitmap->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bitmap->rgba.data());
    }
    // The glyph atlas changes often and is only drawn unscaled, so mip levels are built only for
    // textures that meshes draw.
    if (mipmaps && !t.mipmaps) {
        // Bound again because the upload above may have been skipped.
        gl_.BindTexture(GL_TEXTURE_2D, t.texture);
        gl_.GenerateMipmap(GL_TEXTURE_2D);
        t.mipmaps = true;
    }
    return t.texture;
}

// Several errors can be pending at once, so this reads until none is left, with a cap that keeps
// the loop finite. The codes are ORed together: a nonzero result means something failed, but
// 0x0501 and 0x0502 merge into 0x0503.
unsigned GlBackend::DrainErrors() {
    unsigned flags = 0;
    for (int i = 0; i < 16; ++i) {
        GLenum e = gl_.GetError();
        if (e == GL_NO_ERROR) break;
        flags |= e;
    }
    return flags;
}

void GlBackend::SweepTextures() {
    // Bitmaps are owned by the scene side; a texture whose bitmap is gone, or that nothing drew
    // for a while, gives its memory back.
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A texture last used at frame 100 survives the sweep at frame 700 and goes at 701. If its
        // bitmap is still alive, the next Texture call uploads it again.
        if (it->second.source.expired() || frameIndex_ - it->second.lastUsed > 600) {
            gl_.DeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlBackend::ReleaseTargets() {
    GLuint fbos[] = {fbo_, msFbo_};
    gl_.DeleteFramebuffers(2, fbos);
    GLuint rbs[] = {colorRb_, depthRb_, msColorRb_, msDepthRb_};
    gl_.DeleteRenderbuffers(4, rbs);
    fbo_ = msFbo_ = colorRb_ = depthRb_ = msColorRb_ = msDepthRb_ = 0;
    width_ = height_ = 0;
    // Present and ReadPixels refuse to run until a new frame exists, since the pixels went with
    // the old targets.
    hasFrame_ = false;
}

void GlBackend::EnsureTargets(int width, int height) {
    if (width == width_ && height == height_ && fbo_) return;
    ReleaseTargets();
    width_ = width;
    height_ = height;
    // Colour and depth get the same sample count, without which the framebuffer would be
    // incomplete. A count of 0 or 1 takes the plain storage call.
    auto make = [&](GLuint& fbo, GLuint& color, GLuint& depth, int samples) {
        gl_.GenFramebuffers(1, &fbo);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl_.GenRenderbuffers(1, &color);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, color);
        if (samples > 1) gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        else gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        gl_.GenRenderbuffers(1, &depth);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, depth);
        if (samples > 1) gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        else gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    if (!make(fbo_, colorRb_, depthRb_, 0)) Log::Get().Once(LogLevel::Error, "render.fbo", "render: the frame buffer is incomplete");
    if (options_.samples > 1 && !make(msFbo_, msColorRb_, msDepthRb_, options_.samples)) {
        Log::Get().Once(LogLevel::Warning, "render.msaa", "render: multisampling unavailable, drawing without it");
        GLuint rbs[] = {msColorRb_, msDepthRb_};
        gl_.DeleteRenderbuffers(2, rbs);
        gl_.DeleteFramebuffers(1, &msFbo_);
        msFbo_ = msColorRb_ = msDepthRb_ = 0;
        // Stops later resizes from trying again. The single-sampled fbo_ made above stays in
        // place.
        options_.samples = 0;
    }
}

void GlBackend::Present(int drawableWidth, int drawableHeight) {
    if (!hasFrame_ || drawableWidth <= 0 || drawableHeight <= 0) return;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy pixel for pixel, while 1280 x 720 shown at 2560 x 1440 is filtered. The
    // image is stretched to fill the window, so a different aspect ratio distorts it.
    gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                        width_ == drawableWidth && height_ == drawableHeight ? GL_NEAREST : GL_LINEAR);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlBackend::ReadPixels(Bitmap& out) {
    // Leaves the caller's bitmap untouched when there is no frame.
    if (!hasFrame_) return false;
    out.width = width_;
    out.height = height_;
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height_));
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows run bottom to top; bitmaps top to bottom.
    out.rgba.resize(flipped.size());
    // With a height of 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * row, flipped.data() + static_cast<size_t>(height_ - 1 - y) * row, row);
    // Makes Texture upload the new pixels if this bitmap has been drawn before.
    ++out.version;
    return true;
}

}  // namespace kd
