#pragma once
// A kind's own "settings" in content, read member by member without knowing the file they come
// from: a building kind's reader lives beside its behaviour and asks for what it takes. Every read
// checks its member and reports a fault the way every content fault is reported (the file, the
// place in it, what is wrong); a member that is missing or at fault gives the fallback, so one
// pass learns every fault. The content loader hands the kinds an implementation over its reader.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace outpost {

class SettingsReader {
  public:
    virtual ~SettingsReader() = default;
    // A member that must be one of `names`; empty when it is missing or is none of them.
    virtual std::string Enum(std::string_view key, std::span<const std::string_view> names) = 0;
    // A whole number in [min, max], when the member is there.
    virtual std::optional<std::int32_t> OptInt(std::string_view key, std::int64_t min, std::int64_t max) = 0;
};

}  // namespace outpost
