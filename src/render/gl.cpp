/*
 * Gives the OpenGL function pointers their storage and fills them, in list order, through a loader
 * the caller supplies.
 */
#include "render/gl.h"

namespace outpost::render::gl {
#define OUTPOST_GL_DEFINE(type, name) type p_##name = nullptr;
OUTPOST_GL_FUNCTIONS(OUTPOST_GL_DEFINE)
#undef OUTPOST_GL_DEFINE

bool Load(LoaderFunction loader, const char** missing) {
// The gl names are macros here, so name may only meet ## or #.
#define OUTPOST_GL_LOAD(type, name)                   \
    p_##name = reinterpret_cast<type>(loader(#name)); \
    if (!p_##name) {                                  \
        if (missing) *missing = #name;                \
        return false;                                 \
    }
    OUTPOST_GL_FUNCTIONS(OUTPOST_GL_LOAD)
#undef OUTPOST_GL_LOAD
    return true;
}
}  // namespace outpost::render::gl
