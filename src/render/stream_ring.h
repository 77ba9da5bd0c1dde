#pragma once
// The vertex data a frame makes anew (each pass's model instances, the effect quads, the
// interface) goes into buffers taken in turn, one set per frame, fenced once its frame is drawn.
// Each stream of the frame has a buffer of its own, so no write lands in a buffer an earlier draw
// of the same frame reads (a driver would wait for that draw), and a set is written again only after
// GL has passed its fence, so no store is allocated anew every frame (orphaning, which costs a
// software renderer an allocation a frame). If GL is so far behind that the turn's set is still in
// use, its buffers get fresh stores rather than a wait. A GL 3.3 (or WebGL 2) context must be
// current for every call.
#include <array>
#include <cstddef>
#include <vector>

#include "render/gl.h"

namespace outpost::render {

class StreamRing {
  public:
    static constexpr int kFrames = 3;  // frames in flight a driver may keep

    StreamRing() = default;
    StreamRing(const StreamRing&) = delete;
    StreamRing& operator=(const StreamRing&) = delete;

    // `streams`: how many separate streams a frame writes, each at most once.
    void Init(int streams);
    // The next set of buffers in turn becomes this frame's.
    void BeginFrame();
    // Copies `bytes` into the frame's buffer of `stream` (from its start) and leaves that buffer
    // bound to GL_ARRAY_BUFFER.
    void Write(int stream, const void* data, std::size_t bytes);
    // Fences the frame's set: after the frame's last draw from it.
    void EndFrame();

    // The frame's buffer of `stream`.
    GLuint buffer(int stream) const;
    // Fresh stores given because a set was still in use when its turn came, or a stream was
    // written twice in a frame.
    int freshStores() const { return freshStores_; }

  private:
    struct Buffer {
        GLuint name = 0;
        std::size_t capacity = 0;  // [bytes]
        bool written = false;      // this frame
    };
    struct Set {
        std::vector<Buffer> buffers;  // by stream
        GLsync fence = nullptr;
    };
    std::array<Set, kFrames> sets_{};
    int current_ = 0;
    int freshStores_ = 0;
};

}  // namespace outpost::render
