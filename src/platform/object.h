#pragma once
// Every scene object and component is an Object with a generational handle. A Ref<T> holds the
// handle and reads as empty once the object has been destroyed (at the end of the frame in which
// Destroy was asked for), the way a destroyed engine object compares equal to null.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "platform/object_arena.h"

namespace engine {

struct ObjectHandle {
    std::uint32_t index = 0;       // 0 is never a live object
    std::uint32_t generation = 0;  // bumped each time the slot is freed (31 bits, then wraps)
    bool operator==(const ObjectHandle&) const = default;
};

namespace detail {
// A slot's generation and whether its object lives, in one word (generation << 1 | live): the
// table stays small enough to sit in cache with many thousands of objects, and a handle check is
// one compare.
struct ObjectSlot {
    std::uint32_t state = 1u << 1;  // generation 1, not live
    std::uint32_t generation() const { return state >> 1; }
    bool live() const { return (state & 1u) != 0; }
};
// A view of the slot table kept in object.cpp, so that a handle check is a few loads inline
// (every Ref read makes one). Constant-initialised: empty until the first object is made.
struct ObjectSlotView {
    const ObjectSlot* data = nullptr;
    std::uint32_t size = 0;
};
inline constinit ObjectSlotView gObjectSlots{};
}  // namespace detail

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle handle() const { return handle_; }

    // Objects and components come from the arenas of object_arena.h, by size and in creation order.
    static void* operator new(std::size_t size) { return detail::ArenaAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::ArenaFree(p, size); }
    // Kinds aligned to a cache line (sizeof a multiple of the alignment) are served there too.
    static void* operator new(std::size_t size, std::align_val_t align) {
        static_assert(detail::kArenaAlignment == 64);
        return static_cast<std::size_t>(align) <= detail::kArenaAlignment ? detail::ArenaAllocate(size)
                                                                          : ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        if (static_cast<std::size_t>(align) <= detail::kArenaAlignment) detail::ArenaFree(p, size);
        else ::operator delete(p, size, align);
    }

    // True while the object exists (not yet freed by the end-of-frame flush).
    static bool IsLive(ObjectHandle h) {
        const detail::ObjectSlotView& slots = detail::gObjectSlots;
        return h.index != 0 && h.index < slots.size && slots.data[h.index].state == (h.generation << 1 | 1u);
    }

  private:
    ObjectHandle handle_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), handle_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return ptr_ && Object::IsLive(handle_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    T* ptr_ = nullptr;
    ObjectHandle handle_{};
};

}  // namespace engine
