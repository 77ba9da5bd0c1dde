#include "content/publisher_settings_loader.h"

#include <cmath>
#include <filesystem>

#include "content/content_files.h"

namespace outpost::content {
namespace {

// The pacing numbers are 64-bit on the SDK's side, so they are read as doubles rather than
// through the loader's 32-bit float reads.
double ReadSeconds(ObjectReader& r, std::string_view key) {
    const Json* v = r.Raw(key);
    if (!v) {
        r.sink().Add(r.PathOf(key), "is missing (expected a number ≥ 0)");
        return 0.0;
    }
    const FloatRule rule = NonNegative();
    if (!v->is_number() || !rule.Accepts(v->get<double>())) {
        r.sink().Add(r.PathOf(key), "must be " + rule.Describe() + " (got " + Describe(*v) + ")");
        return 0.0;
    }
    return v->get<double>();
}

std::int64_t ReadLevelCount(ObjectReader& r, std::string_view key) {
    const Json* v = r.Raw(key);
    if (!v) {
        r.sink().Add(r.PathOf(key), "is missing (expected a whole number ≥ 0)");
        return 0;
    }
    if (v->is_number_unsigned() && v->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(v->get<std::uint64_t>());
    if (v->is_number_integer() && v->get<std::int64_t>() >= 0) return v->get<std::int64_t>();
    if (v->is_number_float()) {
        const double d = v->get<double>();
        // 2.0 is a whole number as far as a designer is concerned.
        if (std::isfinite(d) && d >= 0.0 && d < 9.0e15 && std::floor(d) == d) return static_cast<std::int64_t>(d);
    }
    r.sink().Add(r.PathOf(key), "must be a whole number ≥ 0 (got " + Describe(*v) + ")");
    return 0;
}

}  // namespace

std::optional<PublisherSettings> ParsePublisherSettings(std::string_view text, const std::string& file,
                                                        std::vector<ContentError>& errors) {
    ErrorSink sink(file, errors);
    std::optional<Json> root = ParseJsonText(text, sink);
    if (!root) return std::nullopt;
    PublisherSettings s;
    {
        ObjectReader r(*root, "", sink);
        if (!r.ok()) return std::nullopt;
        s.Firebase = r.Bool("Firebase");
        s.int_grace_time = ReadSeconds(r, "int_grace_time");
        s.int_grace_level = ReadLevelCount(r, "int_grace_level");
        s.cooldown_between_INTs = ReadSeconds(r, "cooldown_between_INTs");
        s.cooldown_after_RVs = ReadSeconds(r, "cooldown_after_RVs");
    }  // unknown keys (typos of the five) are reported here
    if (sink.count() > 0) return std::nullopt;
    return s;
}

bool InstallPublisherSettings(const std::string& dir, std::vector<ContentError>& errors) {
    // Whatever an earlier run installed goes first: a missing or bad asset means no service.
    PublisherSettings::SetLoader(nullptr);
    const std::string path = (std::filesystem::path(dir) / kPublisherSettingsFile).string();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    ErrorSink sink(DisplayPath(path), errors);
    std::optional<std::string> text = ReadTextFile(path, sink);
    if (!text) return false;
    std::optional<PublisherSettings> settings = ParsePublisherSettings(*text, DisplayPath(path), errors);
    if (!settings) return false;
    // The asset is checked once here; each request of the SDK gets a copy, so the lookup is safe
    // from the worker thread that sets the defaults.
    PublisherSettings::SetLoader([s = *settings] { return s; });
    return true;
}

}  // namespace outpost::content
