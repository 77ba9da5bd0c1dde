#pragma once
// A kind's own members as a designer wrote them, for the kinds' readers without a content file:
// each member is its text; one of the wrong kind or out of range is a fault the reader notes
// ("<key> <what is wrong>") and the read gives its fallback.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_reader.h"

namespace outpost::testing {

class FakeSettings final : public SettingsReader {
  public:
    std::map<std::string, std::string> members;
    std::vector<std::string> faults;

    std::string Enum(std::string_view key, std::span<const std::string_view> names) override {
        const auto it = members.find(std::string(key));
        if (it == members.end()) return Fault(key, "is missing"), "";
        for (std::string_view n : names)
            if (n == it->second) return it->second;
        return Fault(key, "is none of the names"), "";
    }
    std::optional<std::int32_t> OptInt(std::string_view key, std::int64_t min, std::int64_t max) override {
        const auto it = members.find(std::string(key));
        if (it == members.end()) return std::nullopt;
        const long long v = std::stoll(it->second);
        if (v < min || v > max) return Fault(key, "is out of range"), std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    float PositiveFloat(std::string_view key, double max, float fallback) override {
        const auto it = members.find(std::string(key));
        if (it == members.end()) return Fault(key, "is missing"), fallback;
        const double v = std::stod(it->second);
        if (!(v > 0.0) || v > max) return Fault(key, "is out of range"), fallback;
        return static_cast<float>(v);
    }
    std::optional<bool> OptBool(std::string_view key) override {
        const auto it = members.find(std::string(key));
        if (it == members.end()) return std::nullopt;
        if (it->second == "true") return true;
        if (it->second == "false") return false;
        return Fault(key, "is not true or false"), std::nullopt;
    }

  private:
    void Fault(std::string_view key, const std::string& what) { faults.push_back(std::string(key) + " " + what); }
};

}  // namespace outpost::testing
