#include "render/web_gl_loader.h"

#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <cstring>

#include "render/gl.h"

namespace outpost::render {
namespace {

void ClearDepthAsDouble(double depth) { emscripten_glClearDepthf(static_cast<GLfloat>(depth)); }
void DrawBufferAsList(GLenum buffer) { emscripten_glDrawBuffers(1, &buffer); }
// The browser's function takes the 64-bit timeout as two halves; the desktop's takes it whole.
GLenum ClientWaitSyncWhole(GLsync sync, GLbitfield flags, GLuint64 timeout) {
    return ::emscripten_glClientWaitSync(sync, flags, static_cast<GLuint>(timeout & 0xffffffffu),
                                         static_cast<GLuint>(timeout >> 32));
}
// Under the names the table below reaches them by; within this namespace they stand in for the
// browser's own (WebGL 2 has no glClearDepth or glDrawBuffer).
constexpr auto& emscripten_glClearDepth = ClearDepthAsDouble;
constexpr auto& emscripten_glDrawBuffer = DrawBufferAsList;
constexpr auto& emscripten_glClientWaitSync = ClientWaitSyncWhole;

struct EntryPoint {
    const char* name;
    void* address;
};

// Exactly the entry points the renderer loads (render/gl.h), each taken straight from the
// browser's GL: linking only these keeps the rest of emscripten's GL out of the page (asking it
// by name would pull in every function it has, and the table of their names).
#define OUTPOST_WEB_GL_ENTRY(type, name) {#name, reinterpret_cast<void*>(&emscripten_##name)},
const EntryPoint kEntryPoints[] = {OUTPOST_GL_FUNCTIONS(OUTPOST_WEB_GL_ENTRY)};
#undef OUTPOST_WEB_GL_ENTRY

}  // namespace

void* WebGlSymbol(const char* name) {
    for (const EntryPoint& e : kEntryPoints)
        if (std::strcmp(name, e.name) == 0) return e.address;
    return nullptr;
}

}  // namespace outpost::render
