/*
 * Answers lookups from two maps under one mutex: values parsed from a text file, and defaults the
 * caller registers. The dependency check reads and parses the file on a worker, and the outcome
 * becomes its status, so published values can be seen only once that read is through. A lookup
 * prefers the published entry whichever map was filled first. The result is then converted from
 * the stored type to the one the reader asks for.
 */
#include "publisher/remote_config_service.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/number_text.h"
#include "platform/storage.h"
#include "platform/worker.h"

namespace outpost {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only when the enum holds a number outside its named values.
    return "UnavailableOther";
}

LocalRemoteConfigService::LocalRemoteConfigService(std::string publishedFile) : file_(std::move(publishedFile)) {}

// The jobs given to the worker capture a raw `this`, so they must have ended before the maps and
// the mutex go away.
LocalRemoteConfigService::~LocalRemoteConfigService() { engine::Worker::JoinAll(); }

namespace {
// The type stored follows the text: "30" becomes an integer, "30.5" a double. Comparing p with the
// end of the text matters, because from_chars alone would accept the 30 of "30.5". An integer too
// large for 64 bits fails that step and is tried as a double.
bool ParseValue(const std::string& text, ConfigValue& out) {
    if (text == "true") return out = true, true;
    if (text == "false") return out = false, true;
    std::int64_t i = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
    if (ec == std::errc() && p == text.data() + text.size()) return out = i, true;
    double d = 0;
    if (engine::ParseDouble(text, d)) return out = d, true;
    return false;
}
}  // namespace

bool LocalRemoteConfigService::ReadPublished() {
    std::string path = file_.empty() ? engine::Storage::PersistentDataPath() + "/remote_config.txt" : file_;
    if (!engine::Storage::FileExists(path)) return true;  // nothing published
    std::string why;
    std::optional<std::string> read = engine::Storage::ReadBoundedFile(path, kMaxPublishedBytes, &why);
    if (!read) return false;
    return ParsePublished(*read);
}

// Fills a fresh map and moves it in only after the last line has parsed, so one bad line leaves
// the earlier values as they were. Success replaces the whole set, and when a key repeats the last
// line wins.
bool LocalRemoteConfigService::ParsePublished(std::string_view text) {
    std::map<std::string, ConfigValue, std::less<>> values;
    while (!text.empty()) {
        // One line at a time, as getline splits them: a last line without its break counts.
        const std::size_t end = text.find('\n');
        const std::string line(text.substr(0, end));
        // Without the npos case, end + 1 would wrap to 0 and the last line would be read again for
        // ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line[0] == '#') continue;
        auto eq = line.find('=');
        ConfigValue v;
        if (eq == std::string::npos || eq == 0 || !ParseValue(line.substr(eq + 1), v)) return false;
        values[line.substr(0, eq)] = v;
    }
    std::lock_guard<std::mutex> g(lock_);
    values_ = std::move(values);
    return true;
}

void LocalRemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    engine::Worker::Run([this, continuation = std::move(continuation)] {
        continuation(ReadPublished() ? DependencyStatus::Available : DependencyStatus::UnavailableInvalid);
    });
}

void LocalRemoteConfigService::SetDefaultsAsync(ConfigDefaults defaults, std::function<void(bool)> done) {
    engine::Worker::Run([this, defaults = std::move(defaults), done = std::move(done)] {
        {
            // The lock is released before `done` runs: std::mutex is not recursive, so a callback
            // that called GetValue under it would deadlock.
            std::lock_guard<std::mutex> inner(lock_);
            for (auto& [k, v] : defaults) defaults_[k] = v;
        }
        done(true);
    });
}

RemoteValue LocalRemoteConfigService::GetValue(std::string_view key) {
    std::lock_guard<std::mutex> g(lock_);
    if (auto it = values_.find(key); it != values_.end()) return RemoteValue(it->second);
    if (auto it = defaults_.find(key); it != defaults_.end()) return RemoteValue(it->second);
    return RemoteValue();
}

double RemoteValue::DoubleValue() const {
    if (!value_) return 0.0;
    if (auto* d = std::get_if<double>(&*value_)) return *d;
    if (auto* i = std::get_if<std::int64_t>(&*value_)) return static_cast<double>(*i);
    return std::get<bool>(*value_) ? 1.0 : 0.0;
}

std::int64_t RemoteValue::LongValue() const {
    if (!value_) return 0;
    // Returned before the detour through double, which holds every whole number exactly only up to
    // 2^53.
    if (auto* i = std::get_if<std::int64_t>(&*value_)) return *i;
    const double d = DoubleValue();
    // A published "1e300" or "nan" must not reach a conversion the language leaves undefined.
    if (std::isnan(d)) return 0;
    // As a double this literal rounds to 2^63, one past the largest integer, so equality must be
    // caught too.
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

bool RemoteValue::BooleanValue() const {
    if (!value_) return false;
    if (auto* b = std::get_if<bool>(&*value_)) return *b;
    return DoubleValue() != 0.0;
}

}  // namespace outpost
