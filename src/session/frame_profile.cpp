#include "session/frame_profile.h"

#include <cmath>
#include <cstdio>

namespace outpost::session {
namespace {

// The engine takes no frame longer than this (its delta-time cap), so a longer hitch would
// only be cut down to it.
constexpr double kLongestFrame = 1.0 / 3.0;

std::string Describe(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

std::string FrameProfile::Check() const {
    if (!std::isfinite(fps) || fps < 1.0 || fps > 1000.0)
        return "--fps must be a number of frames per second from 1 to 1000 (got " + Describe(fps) + ")";
    if (!std::isfinite(jitter) || jitter < 0.0 || jitter > 0.9)
        return "--jitter must be a share from 0 to 0.9 (got " + Describe(jitter) + ")";
    if (!std::isfinite(hitch) || hitch < 0.0 || hitch > kLongestFrame + 1e-9)
        return "--hitch must be a number of seconds from 0 to 0.333, the longest frame the game takes (got " +
               Describe(hitch) + ")";
    return {};
}

FrameClock::FrameClock(const FrameProfile& profile, std::uint64_t seed)
    : profile_(profile), jitter_(seed ^ 0x6a09e667f3bcc909ULL) {}

float FrameClock::Next(bool levelBuilt) {
    const bool hitch = profile_.hitch > 0.0 && (first_ || levelBuilt);
    first_ = false;
    if (hitch) return static_cast<float>(profile_.hitch);
    double length = 1.0 / profile_.fps;
    if (profile_.jitter > 0.0) {
        // A share in [-1, 1] from 24 bits of the generator: plenty for a frame's wobble.
        const double share = static_cast<double>(jitter_.Next() >> 8) / static_cast<double>((1u << 24) - 1) * 2.0 - 1.0;
        length *= 1.0 + profile_.jitter * share;
    }
    return static_cast<float>(length);
}

}  // namespace outpost::session
