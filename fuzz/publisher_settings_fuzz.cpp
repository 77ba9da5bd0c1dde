// Fuzzes the reader of publisher_settings.json: any bytes must give either settings with pacing
// numbers the SDK can use, or faults; never both, never a crash or undefined behaviour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "content/content_loader.h"
#include "content/publisher_settings_loader.h"

namespace content = outpost::content;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<content::ContentError> errors;
    content::ErrorSink sink("publisher_settings.json", errors);
    if (!content::CheckUtf8(text, sink)) return 0;
    const auto settings = content::ParsePublisherSettings(text, "publisher_settings.json", errors);
    if (settings.has_value() == !errors.empty()) std::abort();
    if (settings) {
        for (double v : {settings->int_grace_time, settings->cooldown_between_INTs, settings->cooldown_after_RVs})
            if (!std::isfinite(v) || v < 0.0) std::abort();
        if (settings->int_grace_level < 0) std::abort();
    }
    return 0;
}
