// Fuzzes the save file reader: any bytes must be either one SaveData or a rejection with a
// reason, never a crash, an over-read or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "core/save_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto decoded = outpost::SaveManager::DecodeSaveData(std::span<const std::uint8_t>(data, size), &error);
    if (!decoded) {
        if (error.empty()) std::abort();  // every rejection says why
        return 0;
    }
    // Whatever is accepted, the writer can write again and the reader reads back the same value.
    const auto again = outpost::SaveManager::DecodeSaveData(outpost::SaveManager::EncodeSaveData(*decoded), nullptr);
    if (!again || again->lvl != decoded->lvl) std::abort();
    return 0;
}
