// Fuzzes the reader of run records (--replay FILE): any bytes must be either exactly one record,
// which the writer writes back byte for byte, or a rejection with a reason; never a crash, an
// over-read, a huge allocation or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>

#include "session/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto replay = outpost::content::DecodeReplay(std::span<const std::uint8_t>(data, size), &error);
    if (!replay) {
        if (error.empty()) std::abort();  // every rejection says why
        return 0;
    }
    const std::vector<std::uint8_t> again = outpost::content::EncodeReplay(*replay);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    return 0;
}
