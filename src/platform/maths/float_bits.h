#pragma once
// A float's or a double's bits and back, for the maths that read and build numbers bit by bit
// (the browser's C++ library has no std::bit_cast).
#include <cstdint>
#include <cstring>

namespace engine::maths {

inline std::uint32_t BitsOf(float x) {
    std::uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline std::uint64_t BitsOf(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline float FloatFromBits(std::uint32_t b) {
    float x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

inline double DoubleFromBits(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

}  // namespace engine::maths
