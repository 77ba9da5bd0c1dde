#pragma once
// The shaders are written in GLSL 3.30 core. WebGL 2 reads GLSL ES 3.00, which for everything
// these shaders use differs only in the version line and in needing default precisions; this
// gives the source the current build's GL reads.
#include <string>

namespace outpost::render {

std::string ShaderForThisGl(const char* source);

}  // namespace outpost::render
