/*
 * Fills the entry-point table by expanding the function list into one lookup per row, stopping at
 * the first missing name.
 */
#include "engine/render/gl/GlApi.h"

namespace kd {

bool GlApi::Load(Loader loader, std::string* error) {
// #name makes the string, so Clear is looked up as "glClear".
#define KD_GL_LOAD(type, name)                                                \
    name = reinterpret_cast<type>(loader("gl" #name));                        \
    if (!name) {                                                              \
        if (error) *error = "missing OpenGL entry point gl" #name;            \
        return false;                                                         \
    }
    KD_GL_FUNCTIONS(KD_GL_LOAD)
#undef KD_GL_LOAD
    return true;
}

}  // namespace kd
