#pragma once
// The navigation mesh of a level, baked with Recast from a ground rectangle and box obstacles;
// path queries through Detour. Same inputs, same mesh, same paths.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace engine {

struct NavMeshBox {
    Vector3 center{0.0f};     // [world units]
    Vector3 size{1.0f};       // [world units, > 0] full extents
    float yawDegrees = 0.0f;  // rotation about the world's up axis
};

struct NavMeshBuildSettings {
    // x, z of the walkable ground's corners [world units]; the caller's field (none until set:
    // a bake of an empty ground is refused).
    Vector2 groundMin{0.0f, 0.0f};
    Vector2 groundMax{0.0f, 0.0f};
    float groundY = 0.0f;
    float agentRadius = 0.4f;  // [world units] obstacles grow by this much
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.3f;
    float cellSize = 0.15f;  // [world units] about radius / 2..3
    float cellHeight = 0.1f;
};

struct BakedMesh;

class NavMesh {
  public:
    struct BakeInputs {
        NavMeshBuildSettings settings;
        std::vector<NavMeshBox> obstacles;
    };

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh; false (and a log line saying why) when Recast/Detour cannot. Inputs baked
    // before in this program (or being baked ahead) are loaded instead: the same mesh, byte for byte.
    bool Bake(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& obstacles);
    // Bakes these inputs on a worker, one after the other, so that a later Bake of any of them only
    // loads the result: it waits for the one the worker is at, and bakes itself one the worker has
    // not reached yet. Nothing is logged from there.
    static void BakeAhead(std::vector<BakeInputs> inputs);
    // Meshes baked when the game was built, for the levels it ships (see WritePrebaked): a later
    // Bake of exactly the same inputs (settings and every obstacle, byte for byte) loads its mesh
    // instead of baking; any other inputs, a level edited since, are baked as ever. False with the
    // reason for bytes that are not such a file; nothing is taken from them then.
    static bool AddPrebaked(std::string_view file, std::string* error);
    // Bakes each of `inputs` and writes them all as AddPrebaked reads them; false with the reason
    // when one cannot be baked.
    static bool WritePrebaked(const std::vector<BakeInputs>& inputs, std::string& file, std::string* error);
    bool baked() const;

    // Corner points of the shortest path from `from` to `to` (both snapped onto the mesh), the
    // first being the start and the last the end. False when no path exists. `corners` is
    // cleared first; reserve it to avoid allocation. When `to` is off the mesh or cut off from
    // `from`, the path ends at the nearest point that can be reached. `reachesDestination` (if
    // given) says whether the path ends on `to` itself, seen from above.
    // Every point lies at the ground's height.
    bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners, bool* reachesDestination = nullptr) const;
    // The nearest point on the mesh within `maxDistance` [world units], or false.
    bool SamplePosition(Vector3 point, Vector3& onMesh, float maxDistance = 2.0f) const;
    // The nearest point on the mesh however far away it is (false only without a mesh): where a
    // destination off the mesh, or inside an obstacle, is planned to.
    bool ClosestPoint(Vector3 point, Vector3& onMesh) const;

    int polygonCount() const;    // 0 while not baked
    float groundHeight() const;  // the height of every walkable point [world units]

  private:
    bool Load(const BakedMesh& baked);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
