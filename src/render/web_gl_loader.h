#pragma once
// The browser's GL entry points for gl::Load: WebGL 2 through emscripten, with the two desktop
// calls the renderer makes that WebGL 2 lacks (glClearDepth with a double, glDrawBuffer) served
// by their WebGL 2 equivalents, and glClientWaitSync called straight (its 64-bit timeout).

namespace outpost::render {

void* WebGlSymbol(const char* name);

}  // namespace outpost::render
