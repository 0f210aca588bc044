/*
 * Builds scenery from primitive meshes: Figure makes a root and hangs seven Part objects on it, so
 * moving, turning or scaling the root carries the whole body.
 */
#include "engine/render/demo/Figure.h"

namespace kd::demo {

MeshRenderer* Part(Engine& engine, GameObject* parent, const char* name, MeshShape shape, Vec3 pos, Vec3 scale, Color color,
                   Vec3 euler) {
    GameObject* o = engine.CreateObject(name);
    if (parent) o->SetParent(parent, false);
    // The local values are set after parenting, so they are read in the parent's frame.
    o->SetLocalPosition(pos);
    o->SetLocalScale(scale);
    o->SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = shape;
    r->material.color = color;
    return r;
}

GameObject* Figure(Engine& engine, const char* name, Vec3 pos, float yaw, float height, Color shirt, Color trousers) {
    constexpr Color kSkin{0.96f, 0.78f, 0.64f, 1}, kHair{0.32f, 0.20f, 0.12f, 1};
    GameObject* root = engine.CreateObject(name);
    root->SetPosition(pos);
    root->SetEulerAngles({0, yaw, 0});
    // The parts below are laid out for a person 1.8 tall. A height of 0.9 gives a scale of 0.5,
    // which halves their sizes and their offsets together.
    root->SetLocalScale(Vec3::One() * (height / 1.8f));
    Part(engine, root, "LegL", MeshShape::Capsule, {-0.12f, 0.45f, 0}, {0.18f, 0.45f, 0.18f}, trousers);
    Part(engine, root, "LegR", MeshShape::Capsule, {0.12f, 0.45f, 0}, {0.18f, 0.45f, 0.18f}, trousers);
    Part(engine, root, "Body", MeshShape::RoundedBox, {0, 1.15f, 0}, {0.5f, 0.6f, 0.3f}, shirt);
    // The arms mirror each other about x = 0, in offset and in their 8 degree lean.
    Part(engine, root, "ArmL", MeshShape::Capsule, {-0.34f, 1.12f, 0}, {0.13f, 0.32f, 0.13f}, shirt, {0, 0, -8});
    Part(engine, root, "ArmR", MeshShape::Capsule, {0.34f, 1.12f, 0}, {0.13f, 0.32f, 0.13f}, shirt, {0, 0, 8});
    Part(engine, root, "Head", MeshShape::Sphere, {0, 1.62f, 0}, {0.34f, 0.36f, 0.34f}, kSkin);
    Part(engine, root, "Hair", MeshShape::Sphere, {0, 1.70f, 0.03f}, {0.36f, 0.24f, 0.36f}, kHair);
    return root;
}

}  // namespace kd::demo
