#pragma once
// A shader program handed to GL to compile and link without waiting for the result, so that a
// renderer starting up gives GL every program at once and does its other work (meshes, textures,
// the font) while the driver compiles them. Asking for each result in turn would make the caller
// wait out every compile: in a browser, a round trip to its GPU process for each shader.
#include <string>

#include "render/gl.h"

namespace outpost::render {

class PendingProgram {
  public:
    PendingProgram() = default;
    // Starts compiling `vertex` and `fragment` (GLSL 3.30 core, as render/shaders.h holds them,
    // turned into what this build's GL reads) and linking them into one program.
    PendingProgram(const std::string& vertex, const std::string& fragment);
    ~PendingProgram();
    PendingProgram(PendingProgram&& other) noexcept;
    PendingProgram& operator=(PendingProgram&& other) noexcept;
    PendingProgram(const PendingProgram&) = delete;
    PendingProgram& operator=(const PendingProgram&) = delete;

    // Waits for the link and gives the program to the caller, who deletes it; 0 with the reason
    // (the log of the shader that did not compile, or the linker's) when it failed or was taken.
    GLuint Take(std::string* error);

  private:
    void Release();
    GLuint vertex_ = 0, fragment_ = 0, program_ = 0;
};

}  // namespace outpost::render
