#pragma once
// Where scene objects and components live: one arena per size, each handing out its blocks in the
// order they are asked for. A soldier's behaviour lies beside the next soldier's, his animator
// beside the next animator, so the frame's passes over thousands of them read memory in order,
// a few pages at a time, instead of hopping between objects scattered over the whole heap.
#include <cstddef>

namespace engine::detail {

// [bytes] blocks larger than this come from the general heap.
inline constexpr std::size_t kArenaLargestBlock = 2048;
// [bytes] the strictest alignment served: a cache line. A block whose size is a multiple of it
// starts on one.
inline constexpr std::size_t kArenaAlignment = 64;

// A block of at least `size` bytes, aligned for any object of ordinary alignment, and to a cache
// line when `size` is a multiple of one. Never null.
void* ArenaAllocate(std::size_t size);
// Gives back a block that ArenaAllocate handed out for the same `size`.
void ArenaFree(void* block, std::size_t size) noexcept;

}  // namespace engine::detail
