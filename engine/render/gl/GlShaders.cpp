/*
 * Holds GLSL sources as string constants and turns a vertex and fragment pair into a linked GL
 * program. BuildProgram picks the pair for a shader kind, turns feature bits into #define lines
 * and has Compile join header, defines and body for one stage at a time. The attribute locations
 * written in the vertex sources must agree with the Attrib slots, because nothing here binds them
 * by name. Both functions return 0 on failure, after deleting the GL objects they had made.
 */
#include "engine/render/gl/GlShaders.h"

#include <vector>

namespace kd {
namespace {

// ES gives fragment floats and shadow samplers no default precision, so the lit shader would not
// compile without these lines. The #version line has to stay first in the joined source.
const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
const char* kCoreHeader = "#version 330 core\n";

// The lit program comes in variants, chosen per batch by #defines in front of the source
// (SUN_SHADOWS, TEXTURED): a software driver runs both sides of a branch under a mask, so a shadow
// lookup behind `if (shadows)` would cost every pixel even with the sun's shadows off.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aUvRect;  // the part of the texture the mesh's 0..1 uv square maps to
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
#ifdef TEXTURED
out vec2 vUv;
#endif
flat out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    // Normals transform by the inverse transpose, so squashed shapes still shade right. Its
    // columns are the cross products of the model's (over the determinant, whose size the
    // normalisation drops and whose sign is kept for mirrored objects): cheaper here than three
    // more attributes per vertex for a software vertex stage.
    vec3 c0 = aModel0.xyz, c1 = aModel1.xyz, c2 = aModel2.xyz;
    vec3 x = cross(c1, c2);
    mat3 normalMat = mat3(x, cross(c2, c0), cross(c0, c1));
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // (A flattened object has a zero determinant and still gets its one meaningful normal.)
    vNormal = normalize(normalMat * aNormal) * (dot(c0, x) < 0.0 ? -1.0 : 1.0);
#ifdef TEXTURED
    vUv = aUvRect.xy + aUv * aUvRect.zw;
#endif
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// The sun term is wrapped: a surface side-on to the sun (dot 0) still gets 0.25 / 1.25 = 0.2, and
// light reaches zero at dot -0.25. Ambient scales from 0.75 for a face pointing down to 1.1 for
// one pointing up. With uShadowFade = (40, 0.1), a pixel 45 from the eye has fade 0.5, halfway to
// unshadowed. The 0.001 floor in the fog keeps equal start and end from dividing by zero.
const char* kLitFs = R"(
in vec3 vWorld;
in vec3 vNormal;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
flat in vec4 vColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
layout(location = 0) out vec4 oColor;

#ifdef SUN_SHADOWS
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;  // metres
uniform float uDepthBias;     // in the map's 0..1 depth
uniform vec2 uShadowFade;     // distance from the eye where shadows start to fade, 1 / fade length
// The shadow map is looked up here rather than from an interpolated coordinate: the fragment
// stage runs on the rasteriser's threads, the vertex stage of a software driver on one.
float SunVisibility(vec3 n, float eyeDistance) {
    // Looking the shadow map up a little off the surface keeps lit faces free of acne.
    vec3 p = (uLightViewProj * vec4(vWorld + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
    // One filtered tap compares 2 x 2 texels: a one-texel soft edge, for a quarter of what four
    // taps cost on a software rasteriser.
    float lit = texture(uShadowMap, vec3(p.xy, p.z - uDepthBias));
    // Outside the map and towards the end of the shadow distance the sun shines unhindered; the
    // fade hides where the map stops.
    vec3 q = abs(p - 0.5);
    float outside = step(0.5, max(max(q.x, q.y), q.z));
    float fade = clamp((eyeDistance - uShadowFade.x) * uShadowFade.y, 0.0, 1.0);
    return mix(lit, 1.0, max(outside, fade));
}
#endif

void main() {
    vec3 n = normalize(vNormal);
#ifdef TEXTURED
    vec4 albedo = vColor * texture(uTexture, vUv);
#else
    vec4 albedo = vColor;
#endif
    float eyeDistance = distance(vWorld, uEye);
    // Wrapped diffuse and a sky/ground tint on the ambient give the soft low-contrast look.
    float sun = clamp((dot(n, uToSun) + 0.25) / 1.25, 0.0, 1.0);
#ifdef SUN_SHADOWS
    sun *= SunVisibility(n, eyeDistance);
#endif
    vec3 light = uAmbient * mix(0.75, 1.1, n.y * 0.5 + 0.5) + uSunColor * sun;
    vec3 color = albedo.rgb * light;
    float fog = uFog.z * clamp((eyeDistance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    oColor = vec4(mix(color, uFogColor, fog), 1.0);
}
)";

// Reads only the position and the model columns, at the same slots as the lit program, so the same
// mesh vertex arrays can feed both.
const char* kDepthVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Has no outputs: the fixed pipeline writes depth from gl_Position.
const char* kDepthFs = R"(
void main() {}
)";

// Needs no vertex buffer, only a draw of three vertices: gl_VertexID 0, 1 and 2 give the corners
// (-1,-1), (3,-1) and (-1,3), which enclose the whole -1..1 square. With z = w = 1 the depth lands
// at the far end of the range.
const char* kSkyVs = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel's point on the far plane and subtracts the eye to get a view direction.
// Below the horizon the ground colour is reached in full at dir.y = -1/6; above it the 0.6 power
// makes the change quickest near the horizon.
const char* kSkyFs = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
    oColor = vec4(c, 1.0);
}
)";

// Offsets the centre along the camera's axes in world space, so the quad faces the view yet still
// shrinks with distance under a perspective uViewProj.
const char* kSpriteVs = R"(
layout(location = 0) in vec3 aPosition;  // sprite centre
layout(location = 1) in vec3 aCorner;    // xy: offset in metres along the camera's right and up
layout(location = 2) in vec2 aUv;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition + uCamRight * aCorner.x + uCamUp * aCorner.y, 1.0);
}
)";

// Pixels with an alpha of 0.003 or less, under one step of 8 bits (1/255 is about 0.0039), are
// discarded, so they touch neither colour nor depth.
const char* kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uSoftDot;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    if (uSoftDot > 0.5) c.a *= smoothstep(1.0, 0.3, length(vUv * 2.0 - 1.0));
    if (c.a <= 0.003) discard;
    oColor = c;
}
)";

// Flips y, since pixel rows count down while clip space points up: on an 800 x 600 screen, pixel
// (400, 150) becomes (0, 0.5).
const char* kUiVs = R"(
layout(location = 0) in vec2 aPosition;  // pixels, origin top-left
layout(location = 2) in vec2 aUv;
layout(location = 10) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vColor * texture(uTexture, vUv);
}
)";

// Returns a shader the caller must delete, or 0 after deleting it itself; error may be null and is
// left alone on success.
GLuint Compile(const GlApi& gl, GLenum stage, const char* header, const std::string& defines, const char* body,
               std::string* error) {
    GLuint shader = gl.CreateShader(stage);
    // GL joins the three strings in this order; null lengths mean each one ends at its terminator.
    const char* parts[3] = {header, defines.c_str(), body};
    gl.ShaderSource(shader, 3, parts, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // GL's length counts the terminator and is 0 when there is no log; the zeroed buffer keeps
        // log.data() a valid string even then.
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1) + 1, '\0');
        gl.GetShaderInfoLog(shader, len, nullptr, log.data());
        if (error) *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const GlApi& gl, ShaderKind kind, bool es, std::string* error, unsigned features) {
    const char* vs = nullptr;
    const char* fs = nullptr;
    std::string defines;
    // Both stages get the same defines, because TEXTURED adds vUv to the vertex outputs and the
    // fragment inputs alike. Kinds other than Lit test neither name, so the bits change nothing
    // for them.
    if (features & kSunShadows) defines += "#define SUN_SHADOWS 1\n";
    if (features & kTextured) defines += "#define TEXTURED 1\n";
    switch (kind) {
        case ShaderKind::Lit: vs = kLitVs; fs = kLitFs; break;
        case ShaderKind::Depth: vs = kDepthVs; fs = kDepthFs; break;
        case ShaderKind::Sky: vs = kSkyVs; fs = kSkyFs; break;
        case ShaderKind::Sprite: vs = kSpriteVs; fs = kSpriteFs; break;
        case ShaderKind::Ui: vs = kUiVs; fs = kUiFs; break;
    }
    const char* header = es ? kEsHeader : kCoreHeader;
    GLuint v = Compile(gl, GL_VERTEX_SHADER, header, defines, vs, error);
    if (!v) return 0;
    GLuint f = Compile(gl, GL_FRAGMENT_SHADER, header, defines, fs, error);
    if (!f) {
        gl.DeleteShader(v);
        return 0;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, v);
    gl.AttachShader(program, f);
    gl.LinkProgram(program);
    // Attached shaders are only marked for deletion and go when the program does, so deleting them
    // before the link check covers both outcomes.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace kd
