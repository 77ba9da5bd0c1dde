#include "platform/object_arena.h"

#include <array>
#include <new>

namespace engine::detail {
namespace {

// The sanitizers' heap catches a use after free only on blocks of its own, so under them every
// object comes straight from it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kArenas = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kArenas = false;
#else
constexpr bool kArenas = true;
#endif
#else
constexpr bool kArenas = true;
#endif

constexpr std::size_t kGranule = 16;  // sizes are rounded up to this
constexpr std::size_t kClasses = kArenaLargestBlock / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;  // taken from the heap at once by an arena that runs out
constexpr std::align_val_t kChunkAlign{kArenaAlignment};

struct FreeBlock {
    FreeBlock* next;
};

struct Arena {
    FreeBlock* free = nullptr;  // blocks given back, reused first
    char* next = nullptr;       // the unused rest of the newest chunk
    char* end = nullptr;
};

// Chunks are never returned: the objects of one run come and go in numbers the arenas settle at.
std::array<Arena, kClasses>& Arenas() {
    static std::array<Arena, kClasses> arenas{};
    return arenas;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

void* ArenaAllocate(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (!kArenas || cls == 0 || cls > kClasses) return ::operator new(size, kChunkAlign);
    Arena& arena = Arenas()[cls - 1];
    if (FreeBlock* block = arena.free) {
        arena.free = block->next;
        return block;
    }
    // Chunks start on a cache line and hold whole blocks, so blocks whose size is a multiple of a
    // line all start on one.
    const std::size_t bytes = cls * kGranule;
    if (static_cast<std::size_t>(arena.end - arena.next) < bytes) {
        const std::size_t chunk = kChunkBytes / bytes * bytes;
        arena.next = static_cast<char*>(::operator new(chunk, kChunkAlign));
        arena.end = arena.next + chunk;
    }
    void* block = arena.next;
    arena.next += bytes;
    return block;
}

void ArenaFree(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t cls = ClassOf(size);
    if (!kArenas || cls == 0 || cls > kClasses) {
        ::operator delete(block, kChunkAlign);
        return;
    }
    Arena& arena = Arenas()[cls - 1];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = arena.free;
    arena.free = freed;
}

}  // namespace engine::detail
