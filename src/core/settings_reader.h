#pragma once
// A kind's own members in content, read one by one without knowing the file they come from: a
// building kind's reader (its entry's "settings" object) and a weapon kind's (the members of its
// weapon entry) live beside their behaviour and ask for what they take. Every read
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
    // A number above 0 and at most `max` that must be there; `fallback` when it is missing or at fault.
    virtual float PositiveFloat(std::string_view key, double max, float fallback) = 0;
    // A true or false, when the member is there.
    virtual std::optional<bool> OptBool(std::string_view key) = 0;
    // What a member read just before is, in a line for designers' editors: the content's JSON
    // Schema shows it beside the member. A reader of content ignores it.
    virtual void Describe(std::string_view key, std::string_view about) {
        (void)key;
        (void)about;
    }
};

}  // namespace outpost
