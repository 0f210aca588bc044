// Primitive scenery for the render demo and the render benchmark: a mesh part under a parent, and a
// seven-part figure, so both draw the same thing.
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace kd::demo {

// A mesh renderer on a new object under `parent` (nullptr: a root), placed in the parent's frame.
MeshRenderer* Part(Engine& engine, GameObject* parent, const char* name, MeshShape shape, Vec3 pos, Vec3 scale, Color color,
                   Vec3 euler = {});
// A figure of seven primitives, about `height` metres tall, standing at `pos` facing `yaw` degrees.
GameObject* Figure(Engine& engine, const char* name, Vec3 pos, float yaw, float height, Color shirt, Color trousers);

}  // namespace kd::demo
