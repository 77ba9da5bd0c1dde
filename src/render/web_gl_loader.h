#pragma once
// The browser's GL entry points for gl::Load: exactly those render/gl.h lists, WebGL 2's own
// through emscripten, with the two desktop calls the renderer makes that WebGL 2 lacks
// (glClearDepth with a double, glDrawBuffer) served by their WebGL 2 equivalents, and
// glClientWaitSync taking its 64-bit timeout whole. Null for any other name.

namespace outpost::render {

void* WebGlSymbol(const char* name);

}  // namespace outpost::render
