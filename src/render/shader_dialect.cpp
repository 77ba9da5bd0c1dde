/*
 * Swaps a shader's desktop version line for a GLSL ES header in web builds, and hands the source
 * back unchanged in other builds.
 */
#include "render/shader_dialect.h"

#include <cstring>

namespace outpost::render {

std::string ShaderForThisGl(const char* source) {
#ifdef __EMSCRIPTEN__
    static constexpr const char* kEsHeader =
        "#version 300 es\n"
        "precision highp float;\n"
        "precision highp int;\n"
        "precision highp sampler2DArray;\n"
        "precision highp sampler2DShadow;\n";
    const char* body = source;
    if (std::strncmp(body, "#version", 8) == 0) {
        const char* eol = std::strchr(body, '\n');
        // A version line without a line break leaves an empty body.
        body = eol ? eol + 1 : body + std::strlen(body);
    }
    return std::string(kEsHeader) + body;
#else
    return source;
#endif
}

}  // namespace outpost::render
