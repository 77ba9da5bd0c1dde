#pragma once
// The publisher SDK's settings asset, content/publisher_settings.json: whether the remote
// configuration is used at all, and the four advertising-pacing numbers it starts from.
//   { "Firebase": true, "int_grace_time": 30, "int_grace_level": 2,
//     "cooldown_between_INTs": 45, "cooldown_after_RVs": 30 }
// All five fields are required; a fault names the file, the JSON path and what is wrong.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/json_reader.h"
#include "publisher/publisher_settings.h"

namespace outpost::content {

inline constexpr std::string_view kPublisherSettingsFile = "publisher_settings.json";

// Checks the asset's text; nullopt with every fault in `errors` when it is not usable.
std::optional<PublisherSettings> ParsePublisherSettings(std::string_view text, const std::string& file,
                                                        std::vector<ContentError>& errors);

// Reads and checks `dir`/publisher_settings.json and hands the checked asset to the SDK, which
// looks it up on each request (from any thread). A folder without the file leaves the SDK without
// settings, so the remote configuration is not used. False, with the faults, when the file is bad.
bool InstallPublisherSettings(const std::string& dir, std::vector<ContentError>& errors);

}  // namespace outpost::content
