/*
 * Turns vertex and index lists into a Bullet triangle mesh; the physics service compares ShapeKey
 * on every sync and calls BuildShape again when it differs.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletTypes.h"

namespace kd {

KD_REGISTER_DERIVED(MeshCollider, Collider) {
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("indices", &MeshCollider::indices);
}

// Hashes both lists in full, so each sync costs time in proportion to the mesh size.
uint64_t MeshCollider::ShapeKey() const {
    uint64_t key = Mix(Collider::ShapeKey(), static_cast<float>(vertices.size()));
    for (Vec3 v : vertices) key = Mix(key, v);
    for (int i : indices) key = Mix(key, static_cast<float>(i));
    return key;
}

void MeshCollider::BuildShape(ColliderState& state) const {
    // The object's scale is baked into the corners, so a rebuild follows a scale change.
    Vec3 scale = gameObject()->LossyScale();
    auto mesh = std::make_unique<btTriangleMesh>();
    const int n = static_cast<int>(vertices.size());
    bool skipped = false;
    // Adding 2 to i, not subtracting it from the unsigned size, keeps an empty list from wrapping;
    // with 7 indices, i takes 0 and 3 and the seventh is dropped.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            skipped = true;
            continue;
        }
        mesh->addTriangle(ToBt(Vec3::Scale(vertices[a], scale)), ToBt(Vec3::Scale(vertices[b], scale)),
                          ToBt(Vec3::Scale(vertices[c], scale)), false);
    }
    if (skipped || indices.size() % 3 != 0)
        Log::Get().Once(LogLevel::Warning, "MeshCollider.indices " + Describe(),
                        Describe() + ": indices out of range or not a multiple of 3; those triangles are skipped");
    state.local = btTransform::getIdentity();
    // The shape stays null here, so SyncCollider files no collision object.
    if (mesh->getNumTriangles() == 0) return;
    // The shape points at the mesh without copying it, so state.mesh must outlive it.
    state.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    state.mesh = std::move(mesh);
}

}  // namespace kd
