#pragma once
// Reads content/game.json and the level files it lists, and checks them against what the game's
// code needs: types, ranges, references between entries, the nine pools, the physics layers the
// code relies on, positions on the ground, and unknown keys (typos). A fault names the file, the
// JSON path and what is wrong:
//   content/game.json: /pools/3/size: must be an integer ≥ 1 (got -2)
// The game does not start while any fault is left.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_registry.h"
#include "content/game_content.h"
#include "content/json_reader.h"

namespace outpost::content {

struct LoadResult {
    GameContent content;
    std::vector<ContentError> errors;
    bool ok() const { return errors.empty(); }
};

// The folder the game reads by default: the one this build was made from.
std::string DefaultContentDir();

// Reads and checks `dir`/game.json and every `dir`/levels/<file> it lists, in play order.
LoadResult LoadContent(const std::string& dir, const ContentRegistry& registry);

// The pieces LoadContent is made of, for tests and tools.
// A file's text (at most 8 MiB), or nullopt with the fault reported.
std::optional<std::string> ReadTextFile(const std::string& path, ErrorSink& sink);
// Strict JSON (no comments, no trailing commas); the root must be an object.
std::optional<Json> ParseJsonText(std::string_view text, ErrorSink& sink);
GameContent ReadGame(const Json& root, ErrorSink& sink, const ContentRegistry& registry);
// `game` gives the ground that every position must lie on.
LevelContent ReadLevel(const Json& root, ErrorSink& sink, const GameContent& game, const ContentRegistry& registry);

// A path as shown in messages: relative to the working folder when it lies inside it.
std::string DisplayPath(const std::string& path);

// Names the content uses for the game's enumerations and tags, exactly as the code spells them.
extern const std::vector<std::string_view> kPoolTags;       // the nine pool tags
extern const std::vector<std::string_view> kSoldierClasses;  // SoldierClass values by name
extern const std::vector<std::string_view> kWeaponTypes;     // WeaponType values by name

}  // namespace outpost::content
