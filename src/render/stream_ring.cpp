#include "render/stream_ring.h"

#include <algorithm>

namespace outpost::render {
namespace {

constexpr std::size_t kFirstCapacity = 16 * 1024;  // [bytes]

}  // namespace

void StreamRing::Init(int streams) {
    for (Set& set : sets_) {
        set.buffers.resize(static_cast<std::size_t>(std::max(streams, 0)));
        for (Buffer& b : set.buffers) glGenBuffers(1, &b.name);
    }
    current_ = kFrames - 1;
}

void StreamRing::BeginFrame() {
    current_ = (current_ + 1) % kFrames;
    Set& set = sets_[static_cast<std::size_t>(current_)];
    bool busy = false;
    if (set.fence) {
        const GLenum state = glClientWaitSync(set.fence, 0, 0);
        busy = state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED;
        glDeleteSync(set.fence);
        set.fence = nullptr;
    }
    for (Buffer& b : set.buffers) {
        b.written = false;
        if (!busy || b.capacity == 0) continue;
        // Still read by a frame in flight: a fresh store, as writing into it would wait for that frame.
        glBindBuffer(GL_ARRAY_BUFFER, b.name);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_STREAM_DRAW);
        ++freshStores_;
    }
}

void StreamRing::Write(int stream, const void* data, std::size_t bytes) {
    Set& set = sets_[static_cast<std::size_t>(current_)];
    Buffer& b = set.buffers.at(static_cast<std::size_t>(stream));
    glBindBuffer(GL_ARRAY_BUFFER, b.name);
    if (bytes > b.capacity || b.written) {
        // A larger store, or a second write this frame: the frame's earlier draws keep the old store
        // (GL keeps it alive for them).
        if (bytes > b.capacity) b.capacity = std::max({b.capacity * 2, bytes + bytes / 4, kFirstCapacity});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_STREAM_DRAW);
        if (b.written) ++freshStores_;
    }
    b.written = true;
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void StreamRing::EndFrame() {
    Set& set = sets_[static_cast<std::size_t>(current_)];
    if (set.fence) glDeleteSync(set.fence);
    set.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

GLuint StreamRing::buffer(int stream) const {
    const Set& set = sets_[static_cast<std::size_t>(current_)];
    return stream >= 0 && static_cast<std::size_t>(stream) < set.buffers.size()
               ? set.buffers[static_cast<std::size_t>(stream)].name
               : 0;
}

}  // namespace outpost::render
