/*
 * Registers the mesh component and its material for reflection, picks the texture, region and
 * colour a surface shows, and numbers custom mesh contents so that an edit leads to a fresh
 * upload.
 */
#include "engine/render/MeshRenderer.h"

#include <atomic>

namespace kd {

KD_REGISTER_ENUM(MeshShape, {"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4},
                 {"RoundedBox", 5}, {"Custom", 6});

KD_REGISTER_RECORD(Material, "Material") {
    t.Field("color", &Material::color);
    t.Field("mainTexture", &Material::mainTexture);
}

KD_REGISTER(MeshRenderer) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("vertices", &MeshRenderer::vertices).afterSet = [](void* c) { static_cast<MeshRenderer*>(c)->MeshChanged(); };
    t.Field("indices", &MeshRenderer::indices).afterSet = [](void* c) { static_cast<MeshRenderer*>(c)->MeshChanged(); };
    t.Field("material", &MeshRenderer::material);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Field("textureFrom", &MeshRenderer::textureFrom);
    t.Field("textureRegion", &MeshRenderer::textureRegion);
    t.Op("SetMainTexture", &MeshRenderer::SetMainTexture);
}

void MeshRenderer::SetMainTexture(std::string path) { material.mainTexture.path = std::move(path); }

ShownSurface MeshRenderer::Shown() const {
    // Reads the source's own material, not its Shown(), so a chain is followed one step only and a
    // renderer naming itself cannot recurse.
    const MeshRenderer* source = textureFrom.Get();
    // This part keeps its own alpha: material colour (1, 0, 0, 0.5) gives (1, 1, 1, 0.5).
    if (source && !source->material.mainTexture.path.empty())
        return {source->material.mainTexture.path, textureRegion, Color{1, 1, 1, material.color.a}};
    return {material.mainTexture.path, {0, 0, 1, 1}, material.color};
}

void MeshRenderer::MeshChanged() { meshKey_ = 0; }

uint64_t MeshRenderer::MeshKey() {
    static std::atomic<uint64_t> next{1};
    // Zero means no key yet, so numbering starts at 1; the counter is shared, so two renderers do
    // not get the same key.
    if (meshKey_ == 0) meshKey_ = next.fetch_add(1);
    return meshKey_;
}

}  // namespace kd
