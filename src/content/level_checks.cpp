// The checks of a level against the base: nothing stands inside a box, and its navigation mesh
// bakes with every place soldiers and the player walk to reachable.
#include "content/reader_parts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "content/content_loader.h"
#include "platform/log.h"
#include "platform/maths/portable_math.h"
#include "platform/navigation/nav_mesh.h"

namespace outpost::content {

namespace {

// A box of the field, seen from above, for the checks of where things may stand.
struct FieldBox {
    engine::Vector3 center{0.0f};
    engine::Vector3 size{1.0f};
    float yaw = 0.0f;
    std::string what;  // "the footprint of building \"barracks\"", "obstacle /obstacles/2"
    // Whether `p` lies within the box grown by `margin` on every side.
    bool Holds(engine::Vector3 p, float margin) const {
        const float r = -yaw * 3.14159265f / 180.0f;
        const float dx = p.x - center.x, dz = p.z - center.z;
        const float lx = dx * engine::maths::Cos(r) + dz * engine::maths::Sin(r),
                    lz = -dx * engine::maths::Sin(r) + dz * engine::maths::Cos(r);
        return std::fabs(lx) < size.x * 0.5f + margin && std::fabs(lz) < size.z * 0.5f + margin;
    }
};

// The base's boxes: its obstacles and every building's model footprint, where the scene puts them.
std::vector<FieldBox> BaseBoxes(const GameContent& g) {
    std::vector<FieldBox> out;
    for (std::size_t i = 0; i < g.obstacles.size(); ++i)
        out.push_back({g.obstacles[i].center, g.obstacles[i].size, g.obstacles[i].yaw,
                       "obstacle " + ChildPath("/obstacles", i) + " of game.json"});
    for (const BuildingContent& b : g.buildings) {
        const float r = b.yaw * 3.14159265f / 180.0f;
        // The model stands at modelOffset in the building's own turned frame.
        const engine::Vector3 o = b.modelOffset;
        const engine::Vector3 c =
            b.position + engine::Vector3(o.x * engine::maths::Cos(r) + o.z * engine::maths::Sin(r), 0.0f,
                                         -o.x * engine::maths::Sin(r) + o.z * engine::maths::Cos(r));
        out.push_back({c, b.footprint, b.yaw, "the footprint of building \"" + b.id + "\""});
    }
    return out;
}

// Soldiers walk to their positions and the player walks to drops and wounded: none of those may lie
// inside a solid box, where nobody can reach them.
void CheckLevelPlaces(const GameContent& g, const LevelContent& level, ErrorSink& sink) {
    std::vector<FieldBox> boxes = BaseBoxes(g);
    for (std::size_t i = 0; i < level.obstacles.size(); ++i)
        boxes.push_back({level.obstacles[i].center, level.obstacles[i].size, level.obstacles[i].yaw,
                         "obstacle " + ChildPath("/obstacles", i)});
    // The player's body is this wide: a drop closer to a wall than that cannot be touched.
    constexpr float kMargin = 0.4f;
    auto check = [&](const std::vector<engine::Vector3>& points, std::string_view key) {
        for (std::size_t i = 0; i < points.size(); ++i)
            for (const FieldBox& b : boxes)
                if (b.Holds(points[i], kMargin)) {
                    sink.Add(ChildPath(ChildPath("", key), i),
                             "lies inside " + b.what + " (or within " + Num(kMargin) + " of it): nobody can reach it");
                    break;
                }
    };
    check(level.soldierPositions, "soldierPositions");
    check(level.mortarPositions, "mortarPositions");
    check(level.dropPositions, "dropPositions");
}

// The navigation the scene bakes for a level: the ground, the base's boxes, every building's
// model footprint and the level's own boxes.
engine::NavMeshBuildSettings LevelNavSettings(const GameContent& g) {
    engine::NavMeshBuildSettings nav;
    nav.groundMin = g.ground.min;
    nav.groundMax = g.ground.max;
    nav.groundY = g.ground.y;
    return nav;
}

std::vector<engine::NavMeshBox> LevelNavBoxes(const GameContent& g, const LevelContent& level) {
    std::vector<engine::NavMeshBox> boxes;
    for (const ObstacleContent& o : g.obstacles) boxes.push_back({o.center, o.size, o.yaw});
    for (const BuildingContent& b : g.buildings) {
        const float r = b.yaw * 3.14159265f / 180.0f;
        const engine::Vector3 o = b.modelOffset;
        const engine::Vector3 c =
            b.position + engine::Vector3(o.x * engine::maths::Cos(r) + o.z * engine::maths::Sin(r),
                                         o.y + b.footprint.y * 0.5f,
                                         -o.x * engine::maths::Sin(r) + o.z * engine::maths::Cos(r));
        boxes.push_back({c, b.footprint, b.yaw});
    }
    for (const ObstacleContent& o : level.obstacles) boxes.push_back({o.center, o.size, o.yaw});
    return boxes;
}

// The scene bakes each level's navigation when the level is built; a level whose mesh cannot be
// baked, or whose places soldiers and the player walk to are cut off, is refused here instead of
// being found out in the middle of play.
void CheckLevelNavigation(const GameContent& g, const LevelContent& level, ErrorSink& sink) {
    engine::NavMesh mesh;
    bool baked = false;
    std::string why = "the navigation mesh cannot be baked";
    {
        engine::LogCapture capture;
        baked = mesh.Bake(LevelNavSettings(g), LevelNavBoxes(g, level));
        constexpr std::string_view kPrefix = "NavMesh: cannot bake: ";
        for (const engine::LogLine& line : capture.lines())
            if (line.level == engine::LogLevel::Error && line.text.starts_with(kPrefix))
                why = "the navigation mesh cannot be baked: " + line.text.substr(kPrefix.size());
    }
    if (!baked) {
        sink.Add(level.obstacles.empty() ? "" : "/obstacles", why);
        return;
    }
    // Where the player starts: every level puts him there.
    engine::Vector3 start;
    if (!mesh.ClosestPoint(g.player.spawn, start)) return;
    std::vector<engine::Vector3> corners;
    // A place the player or a soldier walks to is reached when the path ends this close to it:
    // the mesh keeps an agent's radius from every box.
    constexpr float kReach = 1.0f;
    auto reachable = [&](engine::Vector3 p) {
        if (!mesh.FindPath(start, p, corners) || corners.empty()) return false;
        const engine::Vector3 end = corners.back();
        const float dx = end.x - p.x, dz = end.z - p.z;
        return dx * dx + dz * dz <= kReach * kReach;
    };
    auto check = [&](const std::vector<engine::Vector3>& points, std::string_view key) {
        for (std::size_t i = 0; i < points.size(); ++i)
            if (!reachable(points[i]))
                sink.Add(ChildPath(ChildPath("", key), i),
                         "cannot be reached over the ground from the player's spawn (/player/spawn of game.json): "
                         "obstacles close it in");
    };
    check(level.soldierPositions, "soldierPositions");
    check(level.mortarPositions, "mortarPositions");
    check(level.dropPositions, "dropPositions");
    // The level is won in the flag's capture area: the player must be able to walk into it.
    if (!WalkEndsInside(mesh, start, g.flag.position, g.flag.winZoneSize))
        sink.Add(level.obstacles.empty() ? "" : "/obstacles",
                 "close off the flag's capture area (/flag of game.json) from the player's spawn: the level could "
                 "never be won");
}

}  // namespace

std::vector<engine::NavMesh::BakeInputs> LevelCheckNavInputs(const GameContent& game) {
    std::vector<engine::NavMesh::BakeInputs> inputs;
    for (const LevelContent& level : game.levels)
        inputs.push_back({LevelNavSettings(game), LevelNavBoxes(game, level)});
    return inputs;
}

void CheckLevel(const GameContent& game, const LevelContent& level, ErrorSink& sink) {
    const std::size_t before = sink.count();
    CheckLevelPlaces(game, level, sink);
    if (sink.count() == before) CheckLevelNavigation(game, level, sink);
}

}  // namespace outpost::content
