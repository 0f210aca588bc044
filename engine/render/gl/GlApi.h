// The OpenGL ES 3.0 entry points the renderer uses, loaded at run time through the platform's
// loader (SDL_GL_GetProcAddress), so one binary runs on an ES 3.0 context and on a desktop 3.3
// core context alike. Only functions present in both are listed; nothing links against libGL.
#pragma once

// Must be set before gl3.h is included. With the value 0 the header still supplies the GL types,
// the constants and the PFNGL...PROC pointer types, but declares no functions, so a direct call
// such as glClear(...) fails to compile here instead of leaving a symbol for the linker to look
// for in libGL. If another header has already pulled in gl3.h with its default setting, the
// include guard makes this include a no-op and the prototypes stay visible, so source files should
// reach GL through this header first.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace kd {

// One row per entry point: its pointer type and its name without the gl prefix. The list is
// expanded twice, as the members of GlApi and as the lookups in GlApi::Load, so a new function
// needs one new row and nothing else. X(PFNGLCLEARPROC, Clear) becomes a member Clear that starts
// null, and then a lookup of "glClear" whose result is cast to PFNGLCLEARPROC. That cast checks
// nothing, so a type paired with the wrong name compiles and goes wrong only when called. Load
// requires every row, so a function that one kind of context lacks makes Load fail there.
#define KD_GL_FUNCTIONS(X)                                                                           \
    X(PFNGLGETSTRINGPROC, GetString)                                                                 \
    X(PFNGLGETERRORPROC, GetError)                                                                   \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                             \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                   \
    X(PFNGLSCISSORPROC, Scissor)                                                                     \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                               \
    X(PFNGLCLEARPROC, Clear)                                                                         \
    X(PFNGLENABLEPROC, Enable)                                                                       \
    X(PFNGLDISABLEPROC, Disable)                                                                     \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                 \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                 \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                 \
    X(PFNGLCULLFACEPROC, CullFace)                                                                   \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                 \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                                         \
    X(PFNGLFINISHPROC, Finish)                                                                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                           \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                           \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                         \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                             \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                   \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                           \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                         \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                           \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                               \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                             \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                           \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                 \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                         \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                               \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                               \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                 \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                 \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                 \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                 \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                   \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                               \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                         \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                               \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                               \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                     \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                               \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                             \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                             \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                               \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                           \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                         \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                             \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                       \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                             \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                               \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                         \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                       \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                             \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                     \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                               \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                     \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                           \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                     \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                       \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                   \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                             \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                   \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                             \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample)                       \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                     \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                               \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                                               \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                                             \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                                             \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                                       \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                                             \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)

// A table of entry points for one context. Calls read `gl.Clear(...)`.
struct GlApi {
// Turns a row of the list into a member, such as PFNGLCLEARPROC Clear = nullptr. The member keeps
// the short name, and because it is a function pointer, gl.Clear(mask) is an ordinary call with no
// wrapper in between. The null start value matters: using an entry before a successful Load calls
// a null pointer, and a test such as !gl.DeleteProgram tells a table that was never loaded from a
// loaded one. Load assigns the rows in list order and returns at the first one it cannot find, so
// a first Load that fails leaves the later ones null.
#define KD_GL_MEMBER(type, name) type name = nullptr;
    // The pointers belong to the context that was current when Load ran. Some platforms, Windows
    // among them, may hand out different addresses for different contexts, so a second context
    // needs its own table and its own Load, made while that context is current. The table holds
    // plain pointers and owns nothing, so there is nothing to release when it goes away.
    // KD_GL_MEMBER is undefined right after this expansion to keep the helper out of every file
    // that includes the header, while KD_GL_FUNCTIONS stays defined because GlApi::Load expands it
    // again in its own source file.
    KD_GL_FUNCTIONS(KD_GL_MEMBER)
#undef KD_GL_MEMBER

    using Loader = void* (*)(const char* name);
    // Fills the table through `loader`; false (with the first missing name in `error`) when any
    // entry point is missing, in which case the table must not be used.
    bool Load(Loader loader, std::string* error);
};

}  // namespace kd
