#include "render/web_gl_loader.h"

#include <GLES3/gl3.h>
#include <emscripten/html5_webgl.h>

#include <cstring>

namespace outpost::render {
namespace {

void ClearDepthAsDouble(double depth) { glClearDepthf(static_cast<GLfloat>(depth)); }
void DrawBufferAsList(GLenum buffer) { glDrawBuffers(1, &buffer); }
// Called straight rather than through the pointer emscripten hands out: its timeout is 64 bits,
// which the handed-out function takes in another form, so a call through our pointer type fails.
GLenum ClientWaitSyncDirect(GLsync sync, GLbitfield flags, GLuint64 timeout) {
    return glClientWaitSync(sync, flags, timeout);
}

}  // namespace

void* WebGlSymbol(const char* name) {
    if (std::strcmp(name, "glClearDepth") == 0) return reinterpret_cast<void*>(&ClearDepthAsDouble);
    if (std::strcmp(name, "glDrawBuffer") == 0) return reinterpret_cast<void*>(&DrawBufferAsList);
    if (std::strcmp(name, "glClientWaitSync") == 0) return reinterpret_cast<void*>(&ClientWaitSyncDirect);
    return emscripten_webgl_get_proc_address(name);
}

}  // namespace outpost::render
