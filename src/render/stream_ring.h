#pragma once
// The vertex data a frame makes anew (model instances, effect quads, the interface) goes into a
// few buffers in turn, one per frame, each fenced once its frame is drawn. A buffer is written
// again only after GL has passed its fence, so the driver neither waits for draws still reading it
// nor allocates a fresh store every frame (orphaning, which costs a software renderer an allocation
// a frame). If GL is so far behind that the turn's buffer is still in use, it gets a fresh store
// rather than a wait. A GL 3.3 (or WebGL 2) context must be current for every call.
#include <array>
#include <cstddef>

#include "render/gl.h"

namespace outpost::render {

class StreamRing {
  public:
    static constexpr int kBuffers = 3;  // frames in flight a driver may keep

    StreamRing() = default;
    StreamRing(const StreamRing&) = delete;
    StreamRing& operator=(const StreamRing&) = delete;

    void Init();
    // The next buffer in turn becomes this frame's; what an earlier frame wrote there is done with.
    void BeginFrame();
    // Copies `bytes` after what this frame wrote so far and binds the frame's buffer to
    // GL_ARRAY_BUFFER; returns the byte offset the copy starts at (a multiple of 16). Draws already
    // made from this frame's buffer keep reading what they were given.
    std::size_t Write(const void* data, std::size_t bytes);
    // Fences the frame's buffer: after the frame's last draw from it.
    void EndFrame();

    GLuint buffer() const { return current_ >= 0 ? slots_[static_cast<std::size_t>(current_)].buffer : 0; }
    // [bytes] of the frame's buffer's store; fresh stores given because a buffer was still in use.
    std::size_t capacity() const { return current_ >= 0 ? slots_[static_cast<std::size_t>(current_)].capacity : 0; }
    int freshStores() const { return freshStores_; }

  private:
    struct Slot {
        GLuint buffer = 0;
        std::size_t capacity = 0;  // [bytes]
        GLsync fence = nullptr;
    };
    std::array<Slot, kBuffers> slots_{};
    int current_ = -1;
    std::size_t used_ = 0;  // [bytes] written this frame
    int freshStores_ = 0;
};

}  // namespace outpost::render
