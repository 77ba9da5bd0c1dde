// Shader programs handed to GL together and taken afterwards: each links as it would alone, and
// one that does not build says why, with the compiler's own words, whichever shader it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_test_support.h"
#include "render/pending_program.h"

namespace outpost::render {
namespace {

constexpr const char* kVertex =
    "#version 330 core\nlayout(location = 0) in vec3 aPos;\nvoid main() { gl_Position = vec4(aPos, 1.0); }\n";
constexpr const char* kFragment = "#version 330 core\nout vec4 oColor;\nvoid main() { oColor = vec4(1.0); }\n";
constexpr const char* kBroken = "#version 330 core\nout vec4 oColor;\nvoid main() { oColor = undefinedThing; }\n";

TEST(PendingProgram, ProgramsStartedTogetherLinkAndABrokenOneSaysWhy) {
    GUI_REQUIRE_GPU();
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* fault;  // the start of the reason, or null when it builds
    };
    const Case cases[] = {
        {"good", kVertex, kFragment, nullptr},
        {"broken fragment", kVertex, kBroken, "a shader did not compile: "},
        {"broken vertex", kBroken, kFragment, "a shader did not compile: "},
        {"good after a broken one", kVertex, kFragment, nullptr},
    };
    // All handed over before any is taken, as the renderer does at start-up.
    std::vector<PendingProgram> pending;
    for (const Case& c : cases) pending.emplace_back(c.vertex, c.fragment);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string error;
        const GLuint program = pending[i].Take(&error);
        if (!cases[i].fault) {
            EXPECT_NE(program, 0u) << error;
            EXPECT_TRUE(error.empty()) << error;
            glDeleteProgram(program);
        } else {
            EXPECT_EQ(program, 0u);
            EXPECT_EQ(error.rfind(cases[i].fault, 0), 0u) << error;
            EXPECT_GT(error.size(), std::string(cases[i].fault).size()) << "the compiler's log follows";
        }
        std::string again;
        EXPECT_EQ(pending[i].Take(&again), 0u) << "a program is given once";
        EXPECT_FALSE(again.empty());
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace outpost::render
