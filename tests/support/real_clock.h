#pragma once
// Bounds a test puts on the real clock (a refusal within a second) hold for the optimised build
// only: a sanitized build runs several times slower, so there the bound is left out and the rest of
// the test still runs.
namespace outpost_test {
#if defined(OUTPOST_SANITIZED)
inline constexpr bool kRealClockBoundsHold = false;
#else
inline constexpr bool kRealClockBoundsHold = true;
#endif
}  // namespace outpost_test
