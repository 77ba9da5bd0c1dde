#pragma once
// Counts heap allocations made by the benchmark program, so a benchmark can show that a frame in
// steady state allocates nothing: read AllocationCount() before and after the timed loop and
// report the difference per iteration as a counter.
#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
}
