#pragma once
// The settings reader the kinds are handed: one "settings" object of a content file, through the
// loader's own object reader (same checks, same fault lines, unknown members reported).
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

  private:
    ObjectReader& object_;
};

}  // namespace outpost::content
