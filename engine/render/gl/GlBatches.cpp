// Opaque mesh batches: culling, the choice between near, far and tiny meshes, still and moving casters, and one instanced draw per
// run of items sharing a mesh and a texture.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/gl/GlBackend.h"
#include "engine/render/gl/GlShaders.h"

namespace kd {
namespace {

// The six planes of a clip volume (Gribb and Hartmann), each normalised: xyz normal, w offset.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        auto row = [&](int r) { return Vec4{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            float len = std::sqrt(raw[i].x * raw[i].x + raw[i].y * raw[i].y + raw[i].z * raw[i].z);
            planes[i] = len > 0 ? raw[i] / len : raw[i];
        }
    }
    bool Touches(Vec3 centre, float radius) const {
        for (const Vec4& p : planes)
            if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return false;
        return true;
    }
};

// An item whose bounds span fewer pixels across than these draws its far or tiny mesh.
constexpr float kFarPixels = 90, kTinyPixels = 24;

float MaxScale(const Mat4& m) {
    float sx = Vec3{m.At(0, 0), m.At(1, 0), m.At(2, 0)}.Magnitude();
    float sy = Vec3{m.At(0, 1), m.At(1, 1), m.At(2, 1)}.Magnitude();
    float sz = Vec3{m.At(0, 2), m.At(1, 2), m.At(2, 2)}.Magnitude();
    return std::max(sx, std::max(sy, sz));
}

// Whether `item`'s mesh is known and its bounding sphere (`centre`, `radius`, in the world)
// touches `frustum`.
template <class Meshes>
bool Touches(const Meshes& meshes, const DrawItem& item, const Frustum& frustum, Vec3& centre, float& radius) {
    auto mesh = meshes.find(item.mesh);
    if (mesh == meshes.end()) return false;
    centre = {item.model.m[12], item.model.m[13], item.model.m[14]};
    radius = mesh->second.radius * MaxScale(item.model);
    return frustum.Touches(centre, radius);
}

}  // namespace

void GlBackend::SelectLit(const std::vector<DrawItem>& items, const Mat4& cullViewProj) {
    const Frustum frustum(cullViewProj);
    const float pixelsPerRadian = 0.5f * static_cast<float>(height_) * lodScale_;
    lodChoice_.clear();
    for (const DrawItem& item : items) {
        Vec3 centre;
        float radius = 0;
        if (!Touches(meshes_, item, frustum, centre, radius)) continue;
        MeshId chosen = item.mesh;
        const float distance = std::max(Vec3::Distance(centre, lodEye_), 0.001f);
        const float pixels = 2.0f * radius / distance * pixelsPerRadian;
        if (item.tinyMesh && pixels < kTinyPixels && meshes_.count(item.tinyMesh))
            chosen = item.tinyMesh;
        else if (item.farMesh && pixels < kFarPixels && meshes_.count(item.farMesh))
            chosen = item.farMesh;
        lodChoice_.push_back({chosen, &item, distance});
    }
}

void GlBackend::SelectCasters(const std::vector<DrawItem>& items, const Mat4& lightViewProj) {
    const Frustum frustum(lightViewProj);
    lodChoice_.clear();
    movingChoice_.clear();
    movingRect_ = {};
    // Texels per metre across the map: the orthographic box scales its x and y alike.
    const float side = static_cast<float>(shadowSide_);
    const float perMetre = 0.5f * side * Vec3{lightViewProj.At(0, 0), lightViewProj.At(0, 1), lightViewProj.At(0, 2)}.Magnitude();
    const float pixelsPerRadian = 0.5f * static_cast<float>(height_) * lodScale_;
    for (const DrawItem& item : items) {
        Vec3 centre;
        float radius = 0;
        if (!item.castShadows || !Touches(meshes_, item, frustum, centre, radius)) continue;
        const bool hasFar = item.farMesh && meshes_.count(item.farMesh);
        const Vec3 p = lightViewProj.TransformPoint(centre);
        const float depth = p.z + 2.0f;  // nearest the sun first, so hidden depth fails the test early
        if (options_.cacheStillShadows && still_.Note(item.id, item.mesh, item.model)) {
            // The still map is drawn seldom, so its casters can take the far mesh whatever their
            // size on screen: the map then does not change as the camera comes closer.
            lodChoice_.push_back({hasFar ? item.farMesh : item.mesh, &item, depth});
            continue;
        }
        // A moving caster's shadow is about as big on screen as the caster itself: it takes the
        // mesh the lit pass would, but never the near one.
        MeshId chosen = hasFar ? item.farMesh : item.mesh;
        const float pixels = 2.0f * radius / std::max(Vec3::Distance(centre, lodEye_), 0.001f) * pixelsPerRadian;
        if (item.tinyMesh && pixels < kTinyPixels && meshes_.count(item.tinyMesh)) chosen = item.tinyMesh;
        movingChoice_.push_back({chosen, &item, depth});
        // Its depth lands inside its bounds' square, and the filtered lookup reads a texel beyond.
        const float x = (p.x * 0.5f + 0.5f) * side, y = (p.y * 0.5f + 0.5f) * side, r = radius * perMetre + 2.0f;
        movingRect_.Add({static_cast<int>(std::floor(x - r)), static_cast<int>(std::floor(y - r)), static_cast<int>(std::ceil(x + r)),
                         static_cast<int>(std::ceil(y + r))});
    }
}

void GlBackend::TexelRect::Add(const TexelRect& r) {
    if (r.Empty()) return;
    if (Empty()) {
        *this = r;
        return;
    }
    x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
}

void GlBackend::DrawChoices(std::vector<Choice>& choices, bool shadowPass, unsigned litFeatures) {
    // Within a batch, near to far, and the batches by their nearest item: hidden fragments then
    // fail the depth test before shading, and a ground that spans the view goes after the props
    // standing on it.
    std::sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.item->texture.get() != b.item->texture.get())
            return std::less<const Bitmap*>()(a.item->texture.get(), b.item->texture.get());
        return a.distance < b.distance;
    });
    batches_.clear();
    for (size_t i = 0; i < choices.size();) {
        size_t j = i + 1;
        while (j < choices.size() && choices[j].mesh == choices[i].mesh &&
               (shadowPass || choices[j].item->texture.get() == choices[i].item->texture.get()))
            ++j;
        batches_.push_back({i, j, choices[i].distance});
        i = j;
    }
    std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    GLuint program = 0;
    for (const Batch& batch : batches_) {
        const Choice& first = choices[batch.begin];
        if (!shadowPass) {
            const GLuint texture = Texture(first.item->texture, true);
            const GLuint wanted = programs_.lit[litFeatures | (texture != white_ ? kTextured : 0u)];
            if (wanted != program) gl_.UseProgram(program = wanted);
            gl_.BindTexture(GL_TEXTURE_2D, texture);
        } else if (meshes_.at(first.mesh).closed) {
            gl_.Enable(GL_CULL_FACE);
        } else {
            gl_.Disable(GL_CULL_FACE);
        }
        DrawInstanced(choices, batch.begin, batch.end);
        ++drawCalls_;
    }
}

void GlBackend::DrawInstanced(const std::vector<Choice>& choices, size_t begin, size_t end) {
    scratch_.clear();
    for (size_t k = begin; k < end; ++k) {
        const DrawItem& d = *choices[k].item;
        scratch_.insert(scratch_.end(), d.model.m, d.model.m + 16);
        scratch_.insert(scratch_.end(), {d.uvRect.x, d.uvRect.y, d.uvRect.z, d.uvRect.w, d.color.r, d.color.g, d.color.b, d.color.a});
    }
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
    const GpuMesh& mesh = meshes_.at(choices[begin].mesh);
    gl_.BindVertexArray(mesh.vao);
    gl_.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - begin));
}

}  // namespace kd
