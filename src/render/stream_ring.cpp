#include "render/stream_ring.h"

#include <algorithm>

namespace outpost::render {
namespace {

constexpr std::size_t kAlignment = 16;             // [bytes] every copy starts on a vec4
constexpr std::size_t kFirstCapacity = 64 * 1024;  // [bytes]

}  // namespace

void StreamRing::Init() {
    for (Slot& s : slots_) glGenBuffers(1, &s.buffer);
}

void StreamRing::BeginFrame() {
    current_ = (current_ + 1) % kBuffers;
    used_ = 0;
    Slot& s = slots_[static_cast<std::size_t>(current_)];
    if (!s.fence) return;
    const GLenum state = glClientWaitSync(s.fence, 0, 0);
    glDeleteSync(s.fence);
    s.fence = nullptr;
    if (state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED || s.capacity == 0) return;
    // Still read by a frame in flight: a fresh store, as writing into it would wait for that frame.
    glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.capacity), nullptr, GL_STREAM_DRAW);
    ++freshStores_;
}

std::size_t StreamRing::Write(const void* data, std::size_t bytes) {
    if (current_ < 0) BeginFrame();
    Slot& s = slots_[static_cast<std::size_t>(current_)];
    glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
    std::size_t at = (used_ + kAlignment - 1) / kAlignment * kAlignment;
    if (at + bytes > s.capacity) {
        // A larger store. This frame's earlier draws keep the old one (GL keeps it alive for them),
        // so the new one is filled from its start.
        s.capacity = std::max({s.capacity * 2, bytes + bytes / 4, kFirstCapacity});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.capacity), nullptr, GL_STREAM_DRAW);
        at = 0;
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
    used_ = at + bytes;
    return at;
}

void StreamRing::EndFrame() {
    if (current_ < 0) return;
    Slot& s = slots_[static_cast<std::size_t>(current_)];
    if (s.fence) glDeleteSync(s.fence);
    s.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace outpost::render
