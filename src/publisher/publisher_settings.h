#pragma once
// The publisher SDK's settings asset: the part of it the remote configuration reads. The content
// layer installs the loader; without one the service is not used.
#include <cstdint>
#include <functional>

namespace outpost {

struct PublisherSettings {
    bool Firebase = false;  // use the remote-configuration service at all
    double int_grace_time = 0.0;
    std::int64_t int_grace_level = 0;
    double cooldown_between_INTs = 0.0;
    double cooldown_after_RVs = 0.0;

    // Loads the asset by name, as the SDK does on each request. Safe from any thread.
    static PublisherSettings Load();
    static void SetLoader(std::function<PublisherSettings()> loader);
};

}  // namespace outpost
