#include "render/web_gl_loader.h"

#include <GLES3/gl3.h>
#include <emscripten/html5_webgl.h>

#include <cstring>

namespace outpost::render {
namespace {

void ClearDepthAsDouble(double depth) { glClearDepthf(static_cast<GLfloat>(depth)); }
void DrawBufferAsList(GLenum buffer) { glDrawBuffers(1, &buffer); }

}  // namespace

void* WebGlSymbol(const char* name) {
    if (std::strcmp(name, "glClearDepth") == 0) return reinterpret_cast<void*>(&ClearDepthAsDouble);
    if (std::strcmp(name, "glDrawBuffer") == 0) return reinterpret_cast<void*>(&DrawBufferAsList);
    return emscripten_webgl_get_proc_address(name);
}

}  // namespace outpost::render
