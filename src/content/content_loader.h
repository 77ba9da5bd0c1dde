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
    // Content the game plays although part of it has no effect (one line each; not faults).
    std::vector<ContentError> warnings;
    bool ok() const { return errors.empty(); }
};

// The folder the game reads by default, found from where the executable is: share/outpost/content
// beside its bin/ folder where it is installed, the content folder beside it in a build folder,
// else "content" in the working folder (content_dir.cpp).
std::string DefaultContentDir();

// Reads and checks `dir`/game.json and every `dir`/levels/<file> it lists, in play order.
LoadResult LoadContent(const std::string& dir, const ContentRegistry& registry);

// The pieces LoadContent is made of, for tests and tools.
// Every file the game reads from outside goes through these. A file's bytes: a regular file (not
// a folder or FIFO) of at most 8 MiB; nullopt with the reason in `why` ("cannot be read: no such
// file", "is a folder, not a file", "is too large (...)").
std::optional<std::string> ReadContentBytes(const std::string& path, std::string& why);
// Byte offset of the first byte that is not strict UTF-8 (overlong forms and surrogates count as
// faults), or nullopt.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);
// "line L, column C" of a byte offset, as an editor shows it.
std::string LineAndColumn(std::string_view text, std::size_t byte);
// The text is strict UTF-8; else one fault at its line and column.
bool CheckUtf8(std::string_view text, ErrorSink& sink);
// A file's text (ReadContentBytes, then CheckUtf8), or nullopt with the fault reported.
std::optional<std::string> ReadTextFile(const std::string& path, ErrorSink& sink);
// Strict JSON (no comments, no trailing commas), any value at the root.
std::optional<Json> ParseJsonValue(std::string_view text, ErrorSink& sink);
// Strict JSON whose root must be an object.
std::optional<Json> ParseJsonText(std::string_view text, ErrorSink& sink);
// ReadTextFile, then ParseJsonText.
std::optional<Json> ReadJsonFile(const std::string& path, ErrorSink& sink);
GameContent ReadGame(const Json& root, ErrorSink& sink, const ContentRegistry& registry);
// `game` gives the ground that every position must lie on.
LevelContent ReadLevel(const Json& root, ErrorSink& sink, const GameContent& game, const ContentRegistry& registry);

// The checks of a level that is sound on its own against the game: nothing stands inside a box,
// and its navigation bakes with every place soldiers and the player walk to reachable.
void CheckLevel(const GameContent& game, const LevelContent& level, ErrorSink& sink);

// A path as shown in messages: relative to the working folder when it lies inside it.
std::string DisplayPath(const std::string& path);

// Names the content uses for the game's enumerations and tags, exactly as the code spells them.
extern const std::vector<std::string_view> kPoolTags;       // the nine pool tags
extern const std::vector<std::string_view> kSoldierClasses;  // SoldierClass values by name
extern const std::vector<std::string_view> kWeaponTypes;     // WeaponType values by name

}  // namespace outpost::content
