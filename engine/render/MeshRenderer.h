// Draws a mesh at its object's transform: one of the primitive shapes, or a static mesh from the
// scene's own vertices and indices (level geometry).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace kd {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane, RoundedBox, Custom };

// What a renderer's surface shows: a texture file (empty: plain colour), the part of it the mesh's
// 0..1 uv square maps to, and the colour that multiplies it.
struct ShownSurface {
    std::string texture;
    Vec4 region{0, 0, 1, 1};  // x, y, width, height in the texture's 0..1 uv
    Color color{1, 1, 1, 1};
};

class MeshRenderer : public Component {
    KD_COMPONENT(MeshRenderer)
public:
    MeshShape mesh = MeshShape::Box;
    // Custom meshes: triangle corners in the object's space, three indices per triangle, each
    // triangle's visible side the one Cross(b - a, c - a) points out of. Ignored for primitives.
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    Material material;          // this renderer's own copy
    bool castShadows = true;
    // Dresses this part from another renderer's texture (a rig's parts from its Chest, so that one
    // outfit texture dresses the whole rig): while `textureFrom`'s own material has a main texture,
    // this part shows `textureRegion` of it, in the texture's own colours (its material colour set
    // aside). Without a texture there, or with `textureFrom` empty or gone, the part shows its own
    // material as usual. May name the renderer itself.
    Ref<MeshRenderer> textureFrom;
    Vec4 textureRegion{0, 0, 1, 1};  // x, y, width, height in 0..1 uv (v down the image)

    // Points this renderer's own material at another texture file (empty: none); other renderers
    // showing the old texture are untouched.
    void SetMainTexture(std::string path);
    void SetColor(Color color) { material.color = color; }
    // The texture, region and colour drawn this frame, `textureFrom` followed.
    ShownSurface Shown() const;
    // Call after changing `vertices` or `indices` from code, so the next frame rebuilds the mesh
    // (writes through reflection, as the automation driver makes, call it; scene data is read
    // before the first draw and needs nothing).
    void MeshChanged();
    // Names the current custom mesh contents; changes whenever they do.
    uint64_t MeshKey();

private:
    uint64_t meshKey_ = 0;
};

}  // namespace kd
