/*
 * Starts the compile and link of a shader pair in the constructor and collects the result later in
 * Take. Nothing asks GL for a status before Take, because such a query makes the caller wait. The
 * object owns its three GL names, with 0 meaning none; moving, taking and releasing all leave
 * zeros behind, so no name is deleted twice.
 */
#include "render/pending_program.h"

#include <utility>

#include "render/shader_dialect.h"

namespace outpost::render {
namespace {

GLuint StartShader(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    // The converted text needs a name of its own: the pointer below must stay valid until
    // glShaderSource has copied the string.
    const std::string text = ShaderForThisGl(source.c_str());
    const char* lines = text.c_str();
    glShaderSource(shader, 1, &lines, nullptr);
    glCompileShader(shader);
    return shader;
}

// The compiler's complaint about `shader`, or "" when it compiled.
std::string CompileFault(GLuint shader) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return "";
    // Zero-filled, so the log reads as an empty string if GL writes nothing into it.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return std::string("a shader did not compile: ") + log;
}

}  // namespace

PendingProgram::PendingProgram(const std::string& vertex, const std::string& fragment)
    : vertex_(StartShader(GL_VERTEX_SHADER, vertex)),
      fragment_(StartShader(GL_FRAGMENT_SHADER, fragment)),
      program_(glCreateProgram()) {
    glAttachShader(program_, vertex_);
    glAttachShader(program_, fragment_);
    glLinkProgram(program_);
}

PendingProgram::~PendingProgram() { Release(); }

PendingProgram::PendingProgram(PendingProgram&& other) noexcept
    : vertex_(std::exchange(other.vertex_, 0)),
      fragment_(std::exchange(other.fragment_, 0)),
      program_(std::exchange(other.program_, 0)) {}

PendingProgram& PendingProgram::operator=(PendingProgram&& other) noexcept {
    // Without this test a self-assignment would delete its own program in Release.
    if (this != &other) {
        Release();
        vertex_ = std::exchange(other.vertex_, 0);
        fragment_ = std::exchange(other.fragment_, 0);
        program_ = std::exchange(other.program_, 0);
    }
    return *this;
}

void PendingProgram::Release() {
    if (vertex_) glDeleteShader(vertex_);
    if (fragment_) glDeleteShader(fragment_);
    if (program_) glDeleteProgram(program_);
    // Zeroing makes a second call do nothing, which the destructor relies on after Take.
    vertex_ = fragment_ = program_ = 0;
}

GLuint PendingProgram::Take(std::string* error) {
    // A default-constructed or moved-from object holds 0 as well and ends here.
    if (!program_) {
        if (error) *error = "a shader program was asked for twice";
        return 0;
    }
    // Only the link's result is waited for; the shaders' own are read only to say why it failed.
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        // A shader that did not compile also makes the link fail, so the shaders are asked first;
        // the linker's log is used only when both compiled.
        std::string why = CompileFault(vertex_);
        if (why.empty()) why = CompileFault(fragment_);
        if (why.empty()) {
            char log[2048] = {};
            glGetProgramInfoLog(program_, sizeof log, nullptr, log);
            why = std::string("a shader program did not link: ") + log;
        }
        if (error) *error = why;
        Release();
        return 0;
    }
    // The name is moved out before Release, which would otherwise delete the program being handed
    // over.
    const GLuint program = std::exchange(program_, 0);
    Release();  // the shaders: the linked program keeps what it needs of them
    return program;
}

}  // namespace outpost::render
