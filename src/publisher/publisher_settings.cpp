/*
 * Keeps one process-wide settings loader behind a mutex; each load runs it afresh, and with none
 * installed the result is a default PublisherSettings, whose Firebase is false.
 */
#include "publisher/publisher_settings.h"

#include <mutex>

namespace outpost {
namespace {
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
std::function<PublisherSettings()>& Loader() {
    static std::function<PublisherSettings()> loader;
    return loader;
}
}  // namespace

PublisherSettings PublisherSettings::Load() {
    std::function<PublisherSettings()> loader;
    {
        std::lock_guard<std::mutex> g(Lock());
        // Copied out so that the loader runs unlocked; one that itself called SetLoader would
        // deadlock under the mutex.
        loader = Loader();
    }
    return loader ? loader() : PublisherSettings{};
}

void PublisherSettings::SetLoader(std::function<PublisherSettings()> loader) {
    std::lock_guard<std::mutex> g(Lock());
    Loader() = std::move(loader);
}

}  // namespace outpost
