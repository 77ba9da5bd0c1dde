// Fuzzes the reader of remote_config.txt (published "key=value" lines): any bytes must be taken
// whole or refused whole, and every value read back as the game's fields read it, never a crash
// or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "publisher/remote_config_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > outpost::LocalRemoteConfigService::kMaxPublishedBytes) return 0;  // the reader's cap refuses these
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    outpost::LocalRemoteConfigService service;
    const bool taken = service.ParsePublished(text);
    // Each key a line names, read back the three ways the game's fields read values.
    std::size_t start = 0;
    while (taken && start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (auto eq = line.find('='); eq != std::string_view::npos) {
            const outpost::RemoteValue v = service.GetValue(line.substr(0, eq));
            (void)v.DoubleValue();
            (void)v.LongValue();
            (void)v.BooleanValue();
        }
        start = end + 1;
    }
    return 0;
}
