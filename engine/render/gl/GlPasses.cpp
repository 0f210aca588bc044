// The passes of one frame (the order is described in GlBackend.h).
#include <algorithm>
#include <cmath>

#include "engine/render/gl/GlBackend.h"
#include "engine/render/gl/GlShaders.h"

namespace kd {
namespace {

Vec3 Row(const Mat4& m, int r) { return {m.At(r, 0), m.At(r, 1), m.At(r, 2)}; }

void PushColor(std::vector<float>& out, Color c) { out.insert(out.end(), {c.r, c.g, c.b, c.a}); }

}  // namespace

void GlBackend::Draw(const FrameDesc& frame) {
    const int w = std::max(frame.width, 1), h = std::max(frame.height, 1);
    ++frameIndex_;
    drawCalls_ = 0;
    EnsureTargets(w, h);
    if (frameIndex_ % 60 == 0) SweepTextures();

    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Disable(GL_BLEND);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.DepthMask(GL_TRUE);

    lodEye_ = frame.view.eye;
    lodScale_ = frame.view.projection.At(1, 1);  // cot(fov / 2)
    const bool shadows = frame.hasView && frame.sun.present && frame.sun.shadows;
    Mat4 lightViewProj = SunMatrix(frame);
    if (shadows) DrawShadows(frame, lightViewProj);

    gl_.BindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
    gl_.Viewport(0, 0, w, h);
    const Color clear = frame.hasView ? frame.view.clearColor : Color{0, 0, 0, 1};
    gl_.ClearColor(clear.r, clear.g, clear.b, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.hasView) {
        // The sky goes behind the opaque scene, drawn after it so that only the pixels the scene
        // left empty run its shader.
        DrawOpaque(frame, frame.view, lightViewProj, shadows);
        if (frame.view.skyGradient) DrawSky(frame, frame.view);
        DrawSprites(frame, frame.view);
        // Depth-only cameras draw the same scene from their own eye over the picture so far.
        for (const ViewDesc& overlay : frame.overlays) {
            gl_.DepthMask(GL_TRUE);
            gl_.Clear(GL_DEPTH_BUFFER_BIT);
            lodEye_ = overlay.eye;
            lodScale_ = overlay.projection.At(1, 1);
            DrawOpaque(frame, overlay, lightViewProj, shadows);
            DrawSprites(frame, overlay);
        }
    }
    if (msFbo_) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        gl_.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }
    // The UI goes on the resolved picture: it needs no multisampling and stays pixel-exact.
    DrawUi(frame);
    gl_.BindVertexArray(0);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    hasFrame_ = true;
}

float GlBackend::ShadowTexel(const FrameDesc& frame) const {
    return 2.0f * std::max(frame.view.shadowDistance * 0.5f, 1.0f) / static_cast<float>(options_.shadowMapSize);
}

Mat4 GlBackend::SunMatrix(const FrameDesc& frame) const {
    // An orthographic box around the part of the world in front of the camera. The light's view
    // is anchored at the world origin, and the box moves in whole steps of an eighth of the shadow
    // distance (a whole number of texels, so the shadows do not swim when it does): the map is
    // that step wider than the view needs, the box stays put while the view's centre stays inside
    // one step, and the still casters' depth is kept for as long.
    Vec3 dir = Vec3::Normalized(frame.sun.direction);
    if (Vec3::SqrMagnitude(dir) == 0) dir = Vec3::Down();
    const float radius = std::max(frame.view.shadowDistance * 0.5f, 1.0f);
    Vec3 forward = -Row(frame.view.view, 2);
    Vec3 centre = frame.view.eye + forward * radius;
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
    Mat4 lightView = Mat4::LookAt(Vec3::Zero(), dir, up);
    Vec3 c = lightView.TransformPoint(centre);
    const float texel = ShadowTexel(frame);
    const float step = texel * static_cast<float>(shadowSide_ - options_.shadowMapSize);
    auto snap = [step](float v) { return (std::floor(v / step) + 0.5f) * step; };
    const float cx = snap(c.x), cy = snap(c.y), cz = snap(c.z);
    const float half = 0.5f * texel * static_cast<float>(shadowSide_);
    const float depthRange = radius * 4.0f + step;
    Mat4 proj = Mat4::Ortho(cx - half, cx + half, cy - half, cy + half, -cz - depthRange, -cz + depthRange);
    return proj * lightView;
}

void GlBackend::DrawShadows(const FrameDesc& frame, const Mat4& lightViewProj) {
    if (options_.cacheStillShadows) still_.Begin(lightViewProj);
    SelectCasters(frame.opaque, lightViewProj);
    gl_.Viewport(0, 0, shadowSide_, shadowSide_);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_TRUE);
    // Open meshes such as planes cast from both faces; closed ones only from the faces towards the
    // sun, which are the nearest anyway and halve the triangles. The offset keeps surfaces from
    // shadowing themselves.
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(1.5f, 3.0f);
    gl_.UseProgram(programs_.depth);
    gl_.UniformMatrix4fv(U(programs_.depth, "uLightViewProj"), 1, GL_FALSE, lightViewProj.m);
    gl_.FrontFace(GL_CW);  // the light's view mirrors Z like the camera's
    gl_.CullFace(GL_BACK);
    if (!options_.cacheStillShadows) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        gl_.Clear(GL_DEPTH_BUFFER_BIT);
        DrawChoices(movingChoice_, true);
        sampledShadow_ = shadowTex_;
    } else {
        DrawCachedShadows();
    }
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
}

void GlBackend::DrawCachedShadows() {
    if (still_.End()) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
        gl_.Clear(GL_DEPTH_BUFFER_BIT);
        DrawChoices(lodChoice_, true);
        ++stillDraws_;
        shadowCopied_ = false;
    }
    if (movingChoice_.empty()) {
        sampledShadow_ = stillTex_;
        return;
    }
    // The moving casters go over a copy of the still ones' depth. The frame's map is kept from
    // frame to frame, so only where the last frame's moving casters were needs copying again.
    TexelRect copy = shadowDirty_;
    if (!shadowCopied_) copy = {0, 0, shadowSide_, shadowSide_};
    copy = {std::max(copy.x0, 0), std::max(copy.y0, 0), std::min(copy.x1, shadowSide_), std::min(copy.y1, shadowSide_)};
    if (!copy.Empty()) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
        gl_.BlitFramebuffer(copy.x0, copy.y0, copy.x1, copy.y1, copy.x0, copy.y0, copy.x1, copy.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    DrawChoices(movingChoice_, true);
    shadowCopied_ = true;
    shadowDirty_ = movingRect_;
    sampledShadow_ = shadowTex_;
}

void GlBackend::DrawSky(const FrameDesc& frame, const ViewDesc& view) {
    const EnvironmentDesc& env = frame.environment;
    // At the far plane: it shows where the depth buffer is still clear.
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_CULL_FACE);
    gl_.UseProgram(programs_.sky);
    Mat4 inv = (view.projection * view.view).Inverse();
    gl_.UniformMatrix4fv(U(programs_.sky, "uInvViewProj"), 1, GL_FALSE, inv.m);
    gl_.Uniform3f(U(programs_.sky, "uEye"), view.eye.x, view.eye.y, view.eye.z);
    gl_.Uniform3f(U(programs_.sky, "uTop"), env.skyTop.r, env.skyTop.g, env.skyTop.b);
    gl_.Uniform3f(U(programs_.sky, "uHorizon"), env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b);
    gl_.Uniform3f(U(programs_.sky, "uGround"), env.ground.r, env.ground.g, env.ground.b);
    gl_.BindVertexArray(emptyVao_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    gl_.DepthMask(GL_TRUE);
    gl_.DepthFunc(GL_LESS);
}

void GlBackend::SetLitUniforms(GLuint p, const FrameDesc& frame, const ViewDesc& view, const Mat4& lightViewProj) {
    const EnvironmentDesc& env = frame.environment;
    gl_.UseProgram(p);
    Mat4 viewProj = view.projection * view.view;
    gl_.UniformMatrix4fv(U(p, "uViewProj"), 1, GL_FALSE, viewProj.m);
    gl_.UniformMatrix4fv(U(p, "uLightViewProj"), 1, GL_FALSE, lightViewProj.m);
    gl_.Uniform1f(U(p, "uNormalOffset"), 1.5f * ShadowTexel(frame));
    // The bias was chosen for a box 8 radii deep; the box is a step deeper now (see SunMatrix).
    gl_.Uniform1f(U(p, "uDepthBias"), 0.0015f * 32.0f / 34.0f);
    gl_.Uniform2f(U(p, "uShadowFade"), view.shadowDistance * 0.85f, 1.0f / std::max(view.shadowDistance * 0.15f, 0.01f));
    Vec3 toSun = -Vec3::Normalized(frame.sun.direction);
    Color sun = frame.sun.present ? frame.sun.color * frame.sun.intensity : Color{0, 0, 0, 1};
    gl_.Uniform3f(U(p, "uToSun"), toSun.x, toSun.y, toSun.z);
    gl_.Uniform3f(U(p, "uSunColor"), sun.r, sun.g, sun.b);
    gl_.Uniform3f(U(p, "uAmbient"), env.ambient.r, env.ambient.g, env.ambient.b);
    gl_.Uniform3f(U(p, "uEye"), view.eye.x, view.eye.y, view.eye.z);
    gl_.Uniform3f(U(p, "uFog"), env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f);
    gl_.Uniform3f(U(p, "uFogColor"), env.fogColor.r, env.fogColor.g, env.fogColor.b);
    gl_.Uniform1i(U(p, "uTexture"), 0);
    gl_.Uniform1i(U(p, "uShadowMap"), 1);
}

void GlBackend::DrawOpaque(const FrameDesc& frame, const ViewDesc& view, const Mat4& lightViewProj, bool shadows) {
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    // The world is left-handed and the view matrix mirrors Z, so outward faces wind clockwise on screen.
    gl_.FrontFace(GL_CW);
    const unsigned features = shadows ? unsigned{kSunShadows} : 0u;
    for (unsigned textured : {0u, unsigned{kTextured}}) SetLitUniforms(programs_.lit[features | textured], frame, view, lightViewProj);
    gl_.ActiveTexture(GL_TEXTURE1);
    gl_.BindTexture(GL_TEXTURE_2D, sampledShadow_);
    gl_.BindSampler(1, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindSampler(0, meshSampler_);
    SelectLit(frame.opaque, view.projection * view.view);
    DrawChoices(lodChoice_, false, features);
    gl_.BindSampler(0, 0);
}

void GlBackend::DrawSprites(const FrameDesc& frame, const ViewDesc& view) {
    if (frame.sprites.empty()) return;
    const Vec3 eye = view.eye;
    std::vector<const SpriteItem*> order;
    for (const SpriteItem& s : frame.sprites) order.push_back(&s);
    // Far to near, so overlapping translucent sprites blend in the right order.
    std::sort(order.begin(), order.end(), [&](const SpriteItem* a, const SpriteItem* b) {
        return Vec3::SqrMagnitude(a->position - eye) > Vec3::SqrMagnitude(b->position - eye);
    });
    const GLuint p = programs_.sprite;
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.UseProgram(p);
    Mat4 viewProj = view.projection * view.view;
    Vec3 right = Row(view.view, 0), up = Row(view.view, 1);
    gl_.UniformMatrix4fv(U(p, "uViewProj"), 1, GL_FALSE, viewProj.m);
    gl_.Uniform3f(U(p, "uCamRight"), right.x, right.y, right.z);
    gl_.Uniform3f(U(p, "uCamUp"), up.x, up.y, up.z);
    gl_.Uniform1i(U(p, "uTexture"), 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindSampler(0, uiSampler_);
    gl_.BindVertexArray(spriteVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    size_t i = 0;
    while (i < order.size()) {
        size_t j = i + 1;
        while (j < order.size() && order[j]->texture.get() == order[i]->texture.get()) ++j;
        scratch_.clear();
        for (size_t k = i; k < j; ++k) {
            const SpriteItem& s = *order[k];
            const float hx = s.size.x * 0.5f, hy = s.size.y * 0.5f;
            const float corners[6][4] = {{-hx, -hy, 0, 1}, {hx, -hy, 1, 1}, {hx, hy, 1, 0},
                                         {-hx, -hy, 0, 1}, {hx, hy, 1, 0}, {-hx, hy, 0, 0}};
            for (const auto& c : corners) {
                scratch_.insert(scratch_.end(), {s.position.x, s.position.y, s.position.z, c[0], c[1], 0.0f, c[2], c[3]});
                PushColor(scratch_, s.color);
            }
        }
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
        gl_.BindTexture(GL_TEXTURE_2D, Texture(order[i]->texture));
        gl_.Uniform1f(U(p, "uSoftDot"), order[i]->texture ? 0.0f : 1.0f);
        gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>((j - i) * 6));
        ++drawCalls_;
        i = j;
    }
    gl_.BindSampler(0, 0);
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
}

void GlBackend::DrawUi(const FrameDesc& frame) {
    if (!frame.ui || frame.ui->cmds.empty()) return;
    const GLuint p = programs_.ui;
    gl_.Viewport(0, 0, width_, height_);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.UseProgram(p);
    gl_.Uniform2f(U(p, "uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    gl_.Uniform1i(U(p, "uTexture"), 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindSampler(0, uiSampler_);
    gl_.BindVertexArray(uiVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const auto& cmds = frame.ui->cmds;
    auto sameState = [](const UiDrawCmd& a, const UiDrawCmd& b) {
        if (a.image.get() != b.image.get() || a.clip != b.clip) return false;
        return !a.clip || (a.clipMin == b.clipMin && a.clipMax == b.clipMax);
    };
    size_t i = 0;
    while (i < cmds.size()) {
        size_t j = i + 1;
        while (j < cmds.size() && sameState(cmds[j], cmds[i])) ++j;
        scratch_.clear();
        for (size_t k = i; k < j; ++k) {
            const UiDrawCmd& c = cmds[k];
            const float v[6][4] = {{c.min.x, c.min.y, c.uvMin.x, c.uvMin.y}, {c.max.x, c.min.y, c.uvMax.x, c.uvMin.y},
                                   {c.max.x, c.max.y, c.uvMax.x, c.uvMax.y}, {c.min.x, c.min.y, c.uvMin.x, c.uvMin.y},
                                   {c.max.x, c.max.y, c.uvMax.x, c.uvMax.y}, {c.min.x, c.max.y, c.uvMin.x, c.uvMax.y}};
            for (const auto& q : v) {
                scratch_.insert(scratch_.end(), {q[0], q[1], q[2], q[3]});
                PushColor(scratch_, c.color);
            }
        }
        const UiDrawCmd& first = cmds[i];
        if (first.clip) {
            // Scissor boxes count from the bottom-left corner.
            int x0 = static_cast<int>(std::floor(first.clipMin.x)), x1 = static_cast<int>(std::ceil(first.clipMax.x));
            int y0 = static_cast<int>(std::floor(first.clipMin.y)), y1 = static_cast<int>(std::ceil(first.clipMax.y));
            gl_.Enable(GL_SCISSOR_TEST);
            gl_.Scissor(x0, height_ - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            gl_.Disable(GL_SCISSOR_TEST);
        }
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
        gl_.BindTexture(GL_TEXTURE_2D, Texture(first.image));
        gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>((j - i) * 6));
        ++drawCalls_;
        i = j;
    }
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Disable(GL_BLEND);
    gl_.BindSampler(0, 0);
}

}  // namespace kd
