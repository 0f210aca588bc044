// The renderer's GLSL programs. The sources are written once in the common subset of GLSL ES 3.00
// and GLSL 3.30; only the first line (version and precision) differs between the two context kinds.
#pragma once

#include <string>

#include "engine/render/gl/GlApi.h"

namespace kd {

enum class ShaderKind { Lit, Depth, Sky, Sprite, Ui };

// Vertex attribute slots shared by the mesh programs and the mesh vertex arrays.
enum Attrib : GLuint {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribUv = 2,
    kAttribModel = 3,      // 3..6: model matrix columns, per instance
    kAttribUvRect = 7,     // per instance: the texture region (x, y, width, height) uv 0..1 maps to
    kAttribColor = 10,     // per instance (meshes) or per vertex (sprites, UI)
};

// Floats per mesh instance: model matrix (16), texture region (4), colour (4).
constexpr int kInstanceFloats = 24;

// Variants of the lit program, or-ed together.
enum LitFeature : unsigned { kSunShadows = 1, kTextured = 2 };

// Compiles and links one program (with `features` for the lit one); 0 with the compiler's log in
// `error` on failure.
GLuint BuildProgram(const GlApi& gl, ShaderKind kind, bool es, std::string* error, unsigned features = 0);

}  // namespace kd
