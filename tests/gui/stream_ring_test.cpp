// The ring of per-frame vertex buffers on a real GL context: where a frame's copies land, how a
// buffer grows inside a frame, and that a frame's buffer comes round again once GL is done with it.
#include "render/stream_ring.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "gui_test_support.h"

namespace {

TEST(StreamRing, CopiesOfAFrameFollowEachOtherOnVec4Boundaries) {
    GUI_REQUIRE_GPU();
    outpost::render::StreamRing ring;
    ring.Init();
    ring.BeginFrame();
    const std::vector<float> a(5, 1.0f), b(64, 2.0f);
    const struct {
        std::size_t bytes;
        std::size_t at;
    } cases[] = {{5 * sizeof(float), 0}, {64 * sizeof(float), 32}, {3, 288}, {0, 304}, {1, 304}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ring.Write(c.bytes > 20 ? b.data() : a.data(), c.bytes), c.at);
    }
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), ring.buffer()) << "left bound for the attribute pointers";
    ring.EndFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(StreamRing, ACopyLargerThanTheStoreStartsAFreshLargerOne) {
    GUI_REQUIRE_GPU();
    outpost::render::StreamRing ring;
    ring.Init();
    ring.BeginFrame();
    const std::vector<char> small(1000, 1), large(200 * 1024, 2);
    EXPECT_EQ(ring.Write(small.data(), small.size()), 0u);
    const std::size_t before = ring.capacity();
    EXPECT_EQ(ring.Write(large.data(), large.size()), 0u) << "the larger store is filled from its start";
    EXPECT_GE(ring.capacity(), large.size());
    EXPECT_GT(ring.capacity(), before);
    EXPECT_EQ(ring.Write(small.data(), small.size()), large.size()) << "and goes on after it";
    ring.EndFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(StreamRing, FramesTakeTheBuffersInTurnAndReuseThemOnceGlIsDone) {
    GUI_REQUIRE_GPU();
    outpost::render::StreamRing ring;
    ring.Init();
    const std::vector<char> data(4096, 3);
    std::vector<GLuint> order;
    for (int frame = 0; frame < 3 * outpost::render::StreamRing::kBuffers; ++frame) {
        ring.BeginFrame();
        ring.Write(data.data(), data.size());
        order.push_back(ring.buffer());
        ring.EndFrame();
        glFinish();  // every fence passed: no buffer is still in use when its turn comes
    }
    const std::set<GLuint> distinct(order.begin(), order.end());
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(outpost::render::StreamRing::kBuffers));
    for (std::size_t i = outpost::render::StreamRing::kBuffers; i < order.size(); ++i)
        EXPECT_EQ(order[i], order[i - outpost::render::StreamRing::kBuffers]);
    EXPECT_EQ(ring.freshStores(), 0) << "a finished frame's buffer is written again, not replaced";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
