#pragma once
// The settings reader the kinds are handed: one object of a content file (a building's "settings",
// a weapon's entry), through the loader's own object reader (same checks, same fault lines,
// unknown members reported).
#include "content/json_reader.h"
#include "core/settings_reader.h"

namespace outpost::content {

class JsonSettingsReader final : public SettingsReader {
  public:
    explicit JsonSettingsReader(ObjectReader& object) : object_(object) {}
    std::string Enum(std::string_view key, std::span<const std::string_view> names) override {
        return object_.Enum(key, names);
    }
    std::optional<std::int32_t> OptInt(std::string_view key, std::int64_t min, std::int64_t max) override {
        return object_.OptInt(key, IntBetween(min, max));
    }
    float PositiveFloat(std::string_view key, double max, float fallback) override {
        return object_.Float(key, PositiveUpTo(max), fallback);
    }
    std::optional<bool> OptBool(std::string_view key) override { return object_.OptBool(key); }

  private:
    ObjectReader& object_;
};

}  // namespace outpost::content
