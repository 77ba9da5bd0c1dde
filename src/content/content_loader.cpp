/*
 * Turns a content folder into one LoadResult: game.json first, then the animations, then each
 * listed level, and last the checks that span several files. Faults gather in the result's errors
 * while reading goes on, so one run can report many; only a missing folder, or a game.json that
 * cannot be read or parsed into an object, ends the load early. The ground read from game.json is
 * also what the positions in the level files are checked against, so levels can only be read after
 * the game.
 */
#include "content/content_loader.h"
#include "content/pace_reader.h"

#include <algorithm>
#include <filesystem>

#include "content/animation_loader.h"
#include "content/reader_parts.h"
#include "combat/weapon_kinds.h"
#include "core/game_types.h"

namespace fs = std::filesystem;

namespace outpost::content {

// Tags come out in order of first appearance: projectiles, blasts, then the fixed ones. Two kinds
// that share a projectile tag add it once. The result holds views, so the characters behind the
// tags must outlive it.
std::vector<std::string_view> PoolTagsOf(std::span<const WeaponKind> weapons) {
    std::vector<std::string_view> out;
    auto add = [&](std::string_view tag) {
        if (std::find(out.begin(), out.end(), tag) == out.end()) out.push_back(tag);
    };
    for (const WeaponKind& kind : weapons) add(kind.projectileTag);
    // blast() is asked first because blastTag is dereferenced, and a kind without a blast adds
    // nothing here.
    for (const WeaponKind& kind : weapons)
        if (kind.blast()) add(*kind.blastTag);
    for (std::string_view tag : {"ExplosionClouds", "SpawnEffect", "DangerZoneParticle", "Token"}) add(tag);
    return out;
}

const std::vector<std::string_view>& PoolTags() {
    // Built at the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string_view> tags = PoolTagsOf(WeaponKinds());
    return tags;
}

// These vectors are filled during static initialisation, whose order between source files is not
// fixed, so another file's static initialiser must not read them.
const std::vector<std::string_view> kSoldierClasses = EnumNames<SoldierClass>();
const std::vector<std::string_view> kWeaponTypes = EnumNames<WeaponType>();

// Returns what it could read even when there were faults, and default content when the root is no
// object; only the sink tells the caller which.
GameContent ReadGame(const Json& json, ErrorSink& sink, const ContentRegistry& registry) {
    GameContent g;
    ObjectReader root(json, "", sink);
    if (!root.ok()) return g;
    // The ground first: every position in the file is checked against it.
    ReadGround(root.Object("ground"), g.ground);
    GroundCheck onGround(g.ground);
    ReadPlayer(root.Object("player"), g.player);
    onGround(g.player.spawn, "/player/spawn", sink, kStandsOnGround);
    ReadCameras(root.Object("cameras"), g.cameras);
    ReadPools(root, g, registry);
    CheckPoolSizes(g, sink);
    ReadBuildings(root, g, registry, onGround);
    ReadLayers(root.Object("layers"), g.layers);
    g.obstacles = ReadObstacles(root, registry, onGround);
    ReadUi(root.Object("ui"), g.ui);
    ReadLine(root.Object("line"), g.line);
    ReadSoldiers(root.Object("soldiers"), g.soldiers);
    ReadWeapons(root, g);
    ReadProjectiles(root.Object("projectiles"), g);
    ReadFlag(root.Object("flag"), g.flag, onGround);
    ReadPace(root.OptObject("pace"), g.pace);
    ReadLevelList(root, g);
    return g;
}

// Leaves `file` unset, since the JSON does not hold it; the caller fills it in.
LevelContent ReadLevel(const Json& json, ErrorSink& sink, const GameContent& game, const ContentRegistry& registry) {
    LevelContent l;
    ObjectReader r(json, "", sink);
    if (!r.ok()) return l;
    GroundCheck onGround(game.ground);
    l.name = r.String("name");
    r.Array(
        "enemies", true, 1,
        [&](const Json& v, const std::string& path, std::size_t) {
            l.enemies.push_back(ReadEnemy(v, path, sink, onGround));
        },
        kMaxEnemies);
    // The five starting riflemen run to the first five battle positions.
    l.soldierPositions = ReadPositions(r, "soldierPositions", 5, onGround);
    l.mortarPositions = ReadPositions(r, "mortarPositions", 0, onGround);
    // Each supply drop lands on one of these.
    l.dropPositions = ReadPositions(r, "dropPositions", 1, onGround);
    l.obstacles = ReadObstacles(r, registry, onGround);
    r.Array(
        "fireSources", false, 0,
        [&](const Json& v, const std::string& path, std::size_t) {
            l.fireSources.push_back(ReadFireSource(v, path, sink, onGround));
        },
        kMaxFireSources);
    return l;
}

LoadResult LoadContent(const std::string& dir, const ContentRegistry& registry) {
    LoadResult result;
    result.content.dir = dir;
    const std::string gamePath = (fs::path(dir) / "game.json").string();
    // Lives until the end of the load, because missing levels and the checks across files are also
    // reported under game.json.
    ErrorSink gameSink(DisplayPath(gamePath), result.errors, &result.warnings);
    std::error_code ec;
    // The overload with an error code does not throw; a failed query returns false and ends in the
    // same fault as a missing folder.
    if (!fs::is_directory(dir, ec)) {
        result.errors.push_back(
            {DisplayPath(dir), "", "is not a content folder (it does not exist or is not a folder)"});
        return result;
    }
    auto text = ReadTextFile(gamePath, gameSink);
    if (!text) return result;
    auto json = ParseJsonText(*text, gameSink);
    if (!json) return result;
    result.content = ReadGame(*json, gameSink, registry);
    // The assignment above replaced the whole content, including the dir set at the start, so it
    // is set again.
    result.content.dir = dir;
    {
        // Read even if game.json had faults, so that both files' faults show in one run.
        AnimationLoadResult animations = LoadAnimationFile((fs::path(dir) / "animation.json").string());
        result.errors.insert(result.errors.end(), animations.faults.begin(), animations.faults.end());
        result.content.animations = std::move(animations.library);
        // The player's animator is driven through this controller; the code needs it.
        if (animations.ok() && !result.content.animations.FindController("player"))
            result.errors.push_back({DisplayPath((fs::path(dir) / "animation.json").string()), "/controllers",
                                     "has no controller named \"player\" (the player's animator needs it)"});
    }
    for (std::size_t i = 0; i < result.content.levelFiles.size(); ++i) {
        const std::string& file = result.content.levelFiles[i];
        const std::string path = (fs::path(dir) / "levels" / file).string();
        ErrorSink levelSink(DisplayPath(path), result.errors, &result.warnings);
        LevelContent level;
        level.file = file;
        // A level file that is not there is a fault of the list that names it.
        std::string why;
        std::optional<std::string> levelText = ReadContentBytes(path, why);
        if (!levelText) {
            gameSink.Add(ChildPath("/levels", i),
                         "names " + Describe(Json(file)) + ", but " + DisplayPath(path) + " " + why);
        } else if (CheckUtf8(*levelText, levelSink)) {
            if (auto levelJson = ParseJsonText(*levelText, levelSink)) {
                level = ReadLevel(*levelJson, levelSink, result.content, registry);
                level.file = file;
                // A level with faults of its own skips this check, which would otherwise work on
                // values already reported as wrong.
                if (levelSink.count() == 0) CheckLevel(result.content, level, levelSink);
            }
        }
        // Pushed even when the file was missing or faulty, so levels[i] keeps matching
        // levelFiles[i]: if the second of three files is missing, the third level still lands at
        // index 2.
        result.content.levels.push_back(std::move(level));
    }
    // The checks that need several files, once each file is sound on its own.
    if (result.ok()) {
        // A fault in any file skips both checks, so mending it can bring up new faults at the next
        // load; warnings do not count.
        CheckWeaponAnimations(result.content, gameSink);
        CheckBattlePools(result.content, gameSink);
    }
    return result;
}

}  // namespace outpost::content
