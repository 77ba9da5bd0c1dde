#pragma once
// Joystick and key timelines for headless and screenshot runs (--input FILE):
//   {
//     "description": "walk to the token pile, then into the barracks' zone",
//     "timeline": [
//       { "time": 6.2, "axes": { "Horizontal": 0, "Vertical": 1 } },
//       { "time": 6.6, "axes": { "Vertical": 0 } },
//       { "time": 9.0, "keys": ["W"] }
//     ]
//   }
// or the list of entries alone: [ { "time": 6.2, "axes": { "Vertical": 1 } }, ... ].
// `time` is seconds of frame time since the run started (not slowed by the game-time scale).
// Each entry's axes hold until the next entry; an axis an entry leaves out keeps its value. Keys
// listed count as pressed in the first frame at or after the entry's time.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/json_reader.h"
#include "platform/input.h"

namespace outpost::content {

// Key names as timelines write them ("Q", "Space", ...), or nullopt.
std::optional<engine::KeyCode> KeyFromName(std::string_view name);
std::vector<std::string_view> KeyNames();

// Checks the timeline; faults go to `sink` (file, JSON path, what is wrong).
std::vector<engine::ScriptedInput::Entry> ReadInputTimeline(const Json& root, ErrorSink& sink);
// Reads and checks the file. Empty `errors` means the timeline is good.
std::vector<engine::ScriptedInput::Entry> LoadInputTimeline(const std::string& path, std::vector<ContentError>& errors);

}  // namespace outpost::content
