// The ring of per-frame vertex buffers on a real GL context: each stream of a frame has a buffer of
// its own, and a frame's set comes round again, written in place, once GL is done with it.
#include "render/stream_ring.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "gui_test_support.h"

namespace {

using outpost::render::StreamRing;

TEST(StreamRing, EachStreamOfAFrameHasItsOwnBufferLeftBound) {
    GUI_REQUIRE_GPU();
    StreamRing ring;
    ring.Init(3);
    ring.BeginFrame();
    const std::vector<char> data(100 * 1024, 1);
    std::set<GLuint> buffers;
    for (int stream = 0; stream < 3; ++stream) {
        ring.Write(stream, data.data(), static_cast<std::size_t>(stream + 1) * 1000);
        GLint bound = 0;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), ring.buffer(stream)) << "left bound for the attribute pointers";
        buffers.insert(ring.buffer(stream));
    }
    EXPECT_EQ(buffers.size(), 3u);
    ring.Write(1, data.data(), data.size());  // larger than its store: a new one, in the same name
    EXPECT_EQ(ring.freshStores(), 1) << "a second write in a frame never lands where a draw reads";
    ring.EndFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(StreamRing, FramesTakeTheSetsInTurnAndReuseThemOnceGlIsDone) {
    GUI_REQUIRE_GPU();
    StreamRing ring;
    ring.Init(2);
    const std::vector<char> data(4096, 3);
    std::vector<GLuint> order;
    for (int frame = 0; frame < 3 * StreamRing::kFrames; ++frame) {
        ring.BeginFrame();
        ring.Write(0, data.data(), data.size());
        ring.Write(1, data.data(), data.size() / 2);
        order.push_back(ring.buffer(0));
        ring.EndFrame();
        glFinish();  // every fence passed: no set is still in use when its turn comes
    }
    const std::set<GLuint> distinct(order.begin(), order.end());
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(StreamRing::kFrames));
    for (std::size_t i = StreamRing::kFrames; i < order.size(); ++i)
        EXPECT_EQ(order[i], order[i - StreamRing::kFrames]);
    EXPECT_EQ(ring.freshStores(), 0) << "a finished frame's buffers are written again, not replaced";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
