#pragma once
// A hint for the frame's passes over thousands of parts: start loading the first cache lines of a
// part a few places ahead, so that the loads of scattered parts overlap instead of each waiting
// for the one before. Only a hint: it changes nothing that the program computes.

namespace engine {

// [parts] how far ahead of the one being visited a pass asks for the next.
inline constexpr int kPrefetchAhead = 4;

template <int Lines>
inline void PrefetchLines(const void* part) {
#if defined(__GNUC__) || defined(__clang__)
    for (int i = 0; i < Lines; ++i) __builtin_prefetch(static_cast<const char*>(part) + 64 * i);
#else
    (void)part;
#endif
}

}  // namespace engine
