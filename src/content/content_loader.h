#pragma once
// Reads content/game.json and the level files it lists, and checks them against what the game's
// code needs: types, ranges, references between entries, every pool, the physics layers the
// code relies on, positions on the ground, and unknown keys (typos). A fault names the file, the
// JSON path and what is wrong:
//   content/game.json: /pools/3/size: must be an integer ≥ 1 (got -2)
// The game does not start while any fault is left.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_files.h"
#include "content/content_registry.h"
#include "content/game_content.h"
#include "platform/navigation/nav_mesh.h"
#include "content/json_reader.h"

namespace outpost {
struct WeaponKind;
}

namespace outpost::content {

struct LoadResult {
    GameContent content;
    std::vector<ContentError> errors;
    // Content the game plays although part of it has no effect (one line each; not faults).
    std::vector<ContentError> warnings;
    bool ok() const { return errors.empty(); }
};

// Reads and checks `dir`/game.json and every `dir`/levels/<file> it lists, in play order.
LoadResult LoadContent(const std::string& dir, const ContentRegistry& registry);

// The pieces LoadContent is made of, for tests and tools (the file readers: content_files.h).
GameContent ReadGame(const Json& root, ErrorSink& sink, const ContentRegistry& registry);
// `game` gives the ground that every position must lie on.
LevelContent ReadLevel(const Json& root, ErrorSink& sink, const GameContent& game, const ContentRegistry& registry);

// The checks of a level that is sound on its own against the game: nothing stands inside a box,
// and its navigation bakes with every place soldiers and the player walk to reachable.
void CheckLevel(const GameContent& game, const LevelContent& level, ErrorSink& sink);
// What CheckLevel bakes for each of `game`'s levels, in level order (for baking them when the
// game is built).
std::vector<engine::NavMesh::BakeInputs> LevelCheckNavInputs(const GameContent& game);

// Names the content uses for the game's enumerations and tags, exactly as the code spells them.
// The pool tags: every weapon kind's projectile and blast pools (from its row), the effects', the tokens'.
const std::vector<std::string_view>& PoolTags();
std::vector<std::string_view> PoolTagsOf(std::span<const WeaponKind> weapons);
extern const std::vector<std::string_view> kSoldierClasses;  // SoldierClass values by name
extern const std::vector<std::string_view> kWeaponTypes;     // WeaponType values by name

}  // namespace outpost::content
