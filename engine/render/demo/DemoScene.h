// A small yard scene for looking at the renderer: house, trees, a family figure, a dog, a lit red
// box, an objective marker, and a UI panel with a caption and an image. Used by the render demo
// and its screenshots.
#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/UiDraw.h"

namespace kd::demo {

// Builds the scene into `engine`'s live scene.
void BuildYard(Engine& engine);
// Adds `primitives` small shapes in a grid behind the yard and `figures` more people, for timing.
void AddCrowd(Engine& engine, int primitives, int figures);
// A UI panel for a width x height screen: a caption in the corner panel, an image and a bar.
UiDrawList BuildPanel(int width, int height);

}  // namespace kd::demo
