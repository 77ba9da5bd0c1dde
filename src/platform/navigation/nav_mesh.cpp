#include "platform/maths/portable_math.h"
#include "platform/navigation/nav_mesh.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <set>
#include <string>

#include "platform/log.h"
#include "platform/worker.h"

namespace engine {
namespace {

// Every polygon gets this flag; Detour's default filter finds nothing with flags 0.
constexpr unsigned short kWalkFlag = 1;
// Recast heightfields beyond this many cells per side are a content mistake (a huge ground or a
// tiny cell), not a level we can bake in a reasonable time.
constexpr int kMaxGridSide = 4096;
constexpr long long kMaxGridCells = 12'000'000;

// Recast reports its own failures through the context; pass its errors on to the log so a
// failed bake says which step gave up.
class BakeContext final : public rcContext {
  public:
    explicit BakeContext(bool quiet) : rcContext(!quiet) { enableTimer(false); }

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        Log::Error("NavMesh: " + std::string(msg, static_cast<std::size_t>(std::max(len, 0))));
    }
};

struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct NavMeshFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector2 v) { return Finite(v.x) && Finite(v.y); }
bool Finite(Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

std::string Describe(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

// Says what is wrong with the settings, or returns an empty string.
std::string CheckSettings(const NavMeshBuildSettings& s) {
    if (!Finite(s.groundMin) || !Finite(s.groundMax) || !Finite(s.groundY) || !Finite(s.agentRadius) ||
        !Finite(s.agentHeight) || !Finite(s.agentMaxClimb) || !Finite(s.cellSize) || !Finite(s.cellHeight))
        return "a build setting is not a finite number";
    if (!(s.groundMax.x > s.groundMin.x) || !(s.groundMax.y > s.groundMin.y))
        return "the ground rectangle is empty (groundMax must exceed groundMin on x and z)";
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return "cellSize and cellHeight must be greater than 0";
    if (s.agentRadius < 0.0f || s.agentMaxClimb < 0.0f) return "agentRadius and agentMaxClimb must not be negative";
    if (!(s.agentHeight > 0.0f)) return "agentHeight must be greater than 0";
    const double w = std::ceil((s.groundMax.x - s.groundMin.x) / s.cellSize);
    const double h = std::ceil((s.groundMax.y - s.groundMin.y) / s.cellSize);
    if (w > kMaxGridSide || h > kMaxGridSide || w * h > static_cast<double>(kMaxGridCells))
        return "the ground is too large for the cell size (" + std::to_string(static_cast<long long>(w)) + " x " +
               std::to_string(static_cast<long long>(h)) + " cells)";
    return {};
}

// Recast rasterises surfaces, not volumes: a box given as triangles is hollow, and under a box
// taller than an agent the ground would stay walkable. So each box fills every heightfield
// column it overlaps, from its bottom to its top, as one unwalkable span.
bool FillBox(rcContext& ctx, rcHeightfield& hf, const NavMeshBox& box, int flagMergeThr) {
    const float yaw = glm::radians(box.yawDegrees);
    const float c = engine::maths::Cos(yaw), s = engine::maths::Sin(yaw);
    // The box's own x and z axes on the ground, turned as a transform turns about +y.
    const float ux = c, uz = -s, vx = s, vz = c;
    const float hx = box.size.x * 0.5f, hz = box.size.z * 0.5f;
    const float reachX = hx * std::fabs(ux) + hz * std::fabs(vx);
    const float reachZ = hx * std::fabs(uz) + hz * std::fabs(vz);
    const float cs = hf.cs, half = hf.cs * 0.5f;
    const int x0 = std::max(0, static_cast<int>(std::floor((box.center.x - reachX - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((box.center.x + reachX - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((box.center.z - reachZ - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((box.center.z + reachZ - hf.bmin[2]) / cs)));
    if (x0 > x1 || z0 > z1) return true;  // wholly off the ground

    const float bottom = (box.center.y - box.size.y * 0.5f - hf.bmin[1]) / hf.ch;
    const float top = (box.center.y + box.size.y * 0.5f - hf.bmin[1]) / hf.ch;
    const int smin = std::clamp(static_cast<int>(std::floor(bottom)), 0, RC_SPAN_MAX_HEIGHT - 1);
    const int smax = std::clamp(static_cast<int>(std::ceil(top)), smin + 1, RC_SPAN_MAX_HEIGHT);

    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            // Separating axes of the cell's square and the box's turned rectangle: the cell is
            // filled when they overlap by more than a touch.
            const float dx = hf.bmin[0] + (x + 0.5f) * cs - box.center.x;
            const float dz = hf.bmin[2] + (z + 0.5f) * cs - box.center.z;
            if (std::fabs(dx) >= half + reachX || std::fabs(dz) >= half + reachZ) continue;
            const float cellOnU = half * (std::fabs(ux) + std::fabs(uz));
            const float cellOnV = half * (std::fabs(vx) + std::fabs(vz));
            if (std::fabs(dx * ux + dz * uz) >= hx + cellOnU || std::fabs(dx * vx + dz * vz) >= hz + cellOnV) continue;
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                           RC_NULL_AREA, flagMergeThr))
                return false;
        }
    }
    return true;
}

}  // namespace

struct NavMesh::Impl {
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    dtQueryFilter filter;
    float groundY = 0.0f;
    float cellHeight = 0.1f;
    float boundsMin[3] = {0, 0, 0};
    float boundsMax[3] = {0, 0, 0};
    int polyCount = 0;
    // Query buffers, sized at bake for the longest possible path (every polygon once), so a
    // path is never cut short and a query allocates nothing.
    mutable std::vector<dtPolyRef> polys;
    mutable std::vector<float> straight;
    // Which connected piece of the mesh each polygon belongs to (by polygon index): a pen walled
    // in on all sides is baked too, but nobody outside it can get in.
    std::vector<int> island;

    int IslandOf(dtPolyRef ref) const { return island[mesh->decodePolyIdPoly(ref)]; }

    // Half extents of a search box around p that takes in the whole mesh.
    void WholeMesh(const float* p, float* half) const {
        for (int i = 0; i < 3; ++i)
            half[i] = std::max(std::fabs(p[i] - boundsMin[i]), std::fabs(p[i] - boundsMax[i])) + 1.0f;
    }

    // The nearest polygon and the nearest point on it: first close by (the usual case: a point on
    // or just beside the mesh), then over the whole mesh.
    bool Nearest(const float* p, dtPolyRef& ref, float* nearest) const {
        static constexpr float kNear[3] = {2.0f, 4.0f, 2.0f};
        ref = 0;
        if (dtStatusSucceed(query->findNearestPoly(p, kNear, &filter, &ref, nearest)) && ref) return true;
        float far[3];
        WholeMesh(p, far);
        ref = 0;
        return dtStatusSucceed(query->findNearestPoly(p, far, &filter, &ref, nearest)) && ref;
    }

    // The nearest point to p on one island: where an agent on that island gets closest to a
    // destination it cannot reach. Measured as Detour measures its nearest polygon.
    bool NearestOnIsland(const float* p, int wanted, dtPolyRef& ref, float* nearest) const {
        struct Search final : dtPolyQuery {
            const Impl* self;
            const float* center;
            int wanted;
            float best = std::numeric_limits<float>::max();
            dtPolyRef bestRef = 0;
            float bestPoint[3] = {0, 0, 0};
            void process(const dtMeshTile* tile, dtPoly** found, dtPolyRef* refs, int count) override {
                for (int i = 0; i < count; ++i) {
                    if (self->island[static_cast<std::size_t>(found[i] - tile->polys)] != wanted) continue;
                    float point[3];
                    bool over = false;
                    self->query->closestPointOnPoly(refs[i], center, point, &over);
                    float d;
                    if (over) {
                        const float dy = std::fabs(center[1] - point[1]) - tile->header->walkableClimb;
                        d = dy > 0.0f ? dy * dy : 0.0f;
                    } else {
                        d = dtVdistSqr(center, point);
                    }
                    if (d < best) {
                        best = d;
                        bestRef = refs[i];
                        dtVcopy(bestPoint, point);
                    }
                }
            }
        } search;
        search.self = this;
        search.center = p;
        search.wanted = wanted;
        float far[3];
        WholeMesh(p, far);
        if (dtStatusFailed(query->queryPolygons(p, far, &filter, &search)) || !search.bestRef) return false;
        ref = search.bestRef;
        dtVcopy(nearest, search.bestPoint);
        return true;
    }

    void FindIslands() {
        island.assign(static_cast<std::size_t>(polyCount), -1);
        const dtNavMesh& nav = *mesh;
        const dtMeshTile* tile = nullptr;
        for (int i = 0; i < nav.getMaxTiles() && !tile; ++i)
            if (nav.getTile(i)->header) tile = nav.getTile(i);
        if (!tile) return;
        std::vector<int> open;
        int next = 0;
        for (int start = 0; start < tile->header->polyCount; ++start) {
            if (island[static_cast<std::size_t>(start)] >= 0) continue;
            island[static_cast<std::size_t>(start)] = next;
            open.assign(1, start);
            while (!open.empty()) {
                const dtPoly& poly = tile->polys[open.back()];
                open.pop_back();
                for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                    const unsigned int n = nav.decodePolyIdPoly(tile->links[k].ref);
                    if (island[n] >= 0) continue;
                    island[n] = next;
                    open.push_back(static_cast<int>(n));
                }
            }
            ++next;
        }
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::baked() const { return impl_->mesh != nullptr; }
int NavMesh::polygonCount() const { return impl_->polyCount; }
float NavMesh::groundHeight() const { return impl_->groundY; }

// Detour's data for one set of inputs, with what the mesh needs besides.
struct BakedMesh {
    std::vector<unsigned char> data;
    float groundY = 0.0f;
    float cellHeight = 0.1f;
    float boundsMin[3] = {0, 0, 0};
    float boundsMax[3] = {0, 0, 0};
    int polyCount = 0;
    bool keep = true;  // worth keeping for the next bake of the same inputs
};

namespace {

// The inputs of a bake, byte for byte: equal keys bake equal meshes.
std::string BakeKey(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& obstacles) {
    std::string key(reinterpret_cast<const char*>(&settings), sizeof settings);
    for (const NavMeshBox& box : obstacles) {
        key.append(reinterpret_cast<const char*>(&box.center), sizeof box.center);
        key.append(reinterpret_cast<const char*>(&box.size), sizeof box.size);
        key.append(reinterpret_cast<const char*>(&box.yawDegrees), sizeof box.yawDegrees);
    }
    return key;
}

// Meshes baked before, by their inputs: a level built again (every campaign round, every
// restart) is loaded, not baked, and levels baked ahead on a worker are waited for, not baked
// twice. The same inputs bake the same bytes on any thread, so a mesh taken from here is the mesh
// a bake would make.
class BakeCache {
  public:
    // The mesh for these inputs: waits while a worker is baking it; null when nobody has, and
    // then a worker that was to bake it later leaves it to the caller.
    std::shared_ptr<const BakedMesh> Take(const std::string& key) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return inFlight_.count(key) == 0; });
        for (const auto& [k, mesh] : meshes_)
            if (k == key) return mesh;
        queued_.erase(key);
        return nullptr;
    }
    void Put(const std::string& key, std::shared_ptr<const BakedMesh> mesh) {
        std::lock_guard<std::mutex> lock(mutex_);
        Store(key, std::move(mesh));
    }
    // Queues these inputs for a worker: true when nobody has baked them, is baking them or is to.
    bool Queue(const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (inFlight_.count(key) || queued_.count(key)) return false;
        for (const auto& entry : meshes_)
            if (entry.first == key) return false;
        queued_.insert(key);
        return true;
    }
    // The worker is about to bake queued inputs: false when the main thread has taken them over.
    bool Start(const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queued_.erase(key) == 0) return false;
        inFlight_.insert(key);
        return true;
    }
    // Ends a worker's bake, with the mesh or with null when the bake failed.
    void Fill(const std::string& key, std::shared_ptr<const BakedMesh> mesh) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (mesh && mesh->keep) Store(key, std::move(mesh));
            inFlight_.erase(key);
        }
        done_.notify_all();
    }

  private:
    // A campaign's levels and then some; the oldest goes first.
    static constexpr std::size_t kMeshesKept = 24;
    void Store(const std::string& key, std::shared_ptr<const BakedMesh> mesh) {
        for (auto& entry : meshes_)
            if (entry.first == key) {
                entry.second = std::move(mesh);
                return;
            }
        if (meshes_.size() >= kMeshesKept) meshes_.pop_front();
        meshes_.emplace_back(key, std::move(mesh));
    }
    std::mutex mutex_;
    std::condition_variable done_;
    std::deque<std::pair<std::string, std::shared_ptr<const BakedMesh>>> meshes_;
    std::set<std::string> queued_;    // for a worker, not started
    std::set<std::string> inFlight_;  // being baked by a worker
};

// Never destroyed: a worker may still be filling it while the program exits.
BakeCache& Baked() {
    static auto* cache = new BakeCache();
    return *cache;
}

// The whole Recast and Detour build, from the inputs to Detour's mesh data: touches nothing
// shared, so it may run on a worker. Quiet: no log lines (a worker's bake is only a head start;
// when it fails, the bake on the main thread fails again and says why).
std::shared_ptr<const BakedMesh> BakeData(const NavMeshBuildSettings& settings,
                                          const std::vector<NavMeshBox>& obstacles, bool quiet) {
    auto fail = [quiet](const std::string& line) {
        if (!quiet) Log::Error(line);
        return nullptr;
    };
    bool warned = false;  // a mesh whose bake warned is not kept, so that every bake warns again
    auto warn = [quiet, &warned](const std::string& line) {
        warned = true;
        if (!quiet) Log::Warning(line);
    };
    if (std::string fault = CheckSettings(settings); !fault.empty()) {
        return fail("NavMesh: cannot bake: " + fault);
    }

    // The ground: two triangles, the only walkable surface.
    const float y = settings.groundY;
    const Vector2 lo = settings.groundMin, hi = settings.groundMax;
    const float verts[12] = {lo.x, y, lo.y, lo.x, y, hi.y, hi.x, y, hi.y, hi.x, y, lo.y};
    // Wound so that (v1 - v0) x (v2 - v0) points up: Recast keeps only upward faces as floor.
    const int tris[6] = {0, 1, 2, 0, 2, 3};
    std::vector<const NavMeshBox*> boxes;
    boxes.reserve(obstacles.size());
    float lowest = y, highest = y + settings.agentHeight;
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const NavMeshBox& box = obstacles[i];
        if (!Finite(box.center) || !Finite(box.size) || !Finite(box.yawDegrees)) {
            warn("NavMesh: obstacle " + std::to_string(i) + " is skipped: not a finite number");
            continue;
        }
        if (!(box.size.x > 0.0f) || !(box.size.y > 0.0f) || !(box.size.z > 0.0f)) {
            warn("NavMesh: obstacle " + std::to_string(i) + " at " + Describe(box.center) + " is skipped: its size " +
                 Describe(box.size) + " is not positive");
            continue;
        }
        boxes.push_back(&box);
        lowest = std::min(lowest, box.center.y - box.size.y * 0.5f);
        highest = std::max(highest, box.center.y + box.size.y * 0.5f);
    }
    if ((highest - lowest) / settings.cellHeight >= RC_SPAN_MAX_HEIGHT) {
        return fail("NavMesh: cannot bake: the obstacles span " + std::to_string(highest - lowest) +
                    " units of height, more than the cell height allows");
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = 45.0f;
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    // Flat ground needs no height samples inside polygons, but this Recast snapshot crashes in
    // rcBuildPolyMeshDetail with a sample distance of 0: keep the usual spacing.
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // The grid covers the ground only (boxes reaching past it would widen it for nothing), and
    // every box's height.
    cfg.bmin[0] = lo.x, cfg.bmin[1] = lowest, cfg.bmin[2] = lo.y;
    cfg.bmax[0] = hi.x, cfg.bmax[1] = highest + cfg.ch, cfg.bmax[2] = hi.y;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BakeContext ctx(quiet);
    // The ground is flat, so both its triangles are walkable at any slope limit. Marking them
    // here rather than through rcMarkWalkableTriangles keeps the platform's cosf, which that
    // calls, out of the mesh: what Recast and Detour compute for the game is then sqrt, floor,
    // ceil and fabs only, which IEEE 754 rounds the same in every C library.
    unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("NavMesh: cannot bake: out of memory for the heightfield");
    }
    if (!rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *solid, cfg.walkableClimb)) {
        return fail("NavMesh: cannot bake: rasterising the ground failed");
    }
    // Box tops stay unwalkable: a crate must not become an island agents are planned onto.
    for (const NavMeshBox* box : boxes) {
        if (!FillBox(ctx, *solid, *box, cfg.walkableClimb)) {
            return fail("NavMesh: cannot bake: out of memory while adding the obstacles");
        }
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return fail("NavMesh: cannot bake: building the compact heightfield failed");
    }
    solid.reset();
    // Eroding by the agent's radius is what keeps agents a radius away from every box.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("NavMesh: cannot bake: building the regions failed");
    }
    std::unique_ptr<rcContourSet, ContoursFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        return fail("NavMesh: cannot bake: building the contours failed");
    }
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        return fail("NavMesh: cannot bake: building the polygons failed");
    }
    if (pmesh->npolys == 0) {
        return fail(
            "NavMesh: cannot bake: no walkable ground is left (the obstacles cover it, or it is narrower "
            "than the agent)");
    }
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return fail("NavMesh: cannot bake: building the detail mesh failed");
    }
    chf.reset();
    cset.reset();
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = kWalkFlag;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof params);
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return fail("NavMesh: cannot bake: Detour refused the mesh (" + std::to_string(pmesh->npolys) + " polygons, " +
                    std::to_string(pmesh->nverts) + " vertices)");
    auto baked = std::make_shared<BakedMesh>();
    baked->data.assign(data, data + dataSize);
    dtFree(data);
    baked->groundY = y;
    baked->cellHeight = cfg.ch;
    rcVcopy(baked->boundsMin, pmesh->bmin);
    rcVcopy(baked->boundsMax, pmesh->bmax);
    baked->polyCount = pmesh->npolys;
    baked->keep = !warned;
    return baked;
}

// Meshes baked when the game was built, by their inputs (NavMesh::AddPrebaked).
std::vector<std::pair<std::string, std::shared_ptr<const BakedMesh>>>& Prebaked() {
    static auto* meshes = new std::vector<std::pair<std::string, std::shared_ptr<const BakedMesh>>>();
    return *meshes;
}
std::mutex& PrebakedLock() {
    static auto* lock = new std::mutex();
    return *lock;
}
std::shared_ptr<const BakedMesh> FindPrebaked(const std::string& key) {
    std::lock_guard<std::mutex> lock(PrebakedLock());
    for (const auto& [k, mesh] : Prebaked())
        if (k == key) return mesh;
    return nullptr;
}

// The file: a first line naming it, the count, then per mesh its inputs' key, its fields and
// Detour's data, every number little-endian as the machines that play it store them.
constexpr std::string_view kPrebakedMagic = "outpost navigation meshes 1\n";

template <typename T>
void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void PutBytes(std::string& out, std::string_view bytes) {
    Put(out, static_cast<std::uint32_t>(bytes.size()));
    out.append(bytes);
}

class PrebakedReader {
  public:
    explicit PrebakedReader(std::string_view in) : in_(in) {}
    template <typename T>
    bool Get(T& v) {
        if (in_.size() < sizeof v) return false;
        std::memcpy(&v, in_.data(), sizeof v);
        in_.remove_prefix(sizeof v);
        return true;
    }
    bool GetBytes(std::string_view& bytes) {
        std::uint32_t n = 0;
        if (!Get(n) || in_.size() < n) return false;
        bytes = in_.substr(0, n);
        in_.remove_prefix(n);
        return true;
    }
    bool done() const { return in_.empty(); }

  private:
    std::string_view in_;
};

}  // namespace

bool NavMesh::AddPrebaked(std::string_view file, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (file.substr(0, kPrebakedMagic.size()) != kPrebakedMagic)
        return fail("not a file of baked navigation meshes (its first line is not \"" +
                    std::string(kPrebakedMagic.substr(0, kPrebakedMagic.size() - 1)) + "\")");
    PrebakedReader in(file.substr(kPrebakedMagic.size()));
    std::uint32_t count = 0;
    if (!in.Get(count)) return fail("the file ends before its count of meshes");
    std::vector<std::pair<std::string, std::shared_ptr<const BakedMesh>>> meshes;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view key, data;
        auto mesh = std::make_shared<BakedMesh>();
        if (!in.GetBytes(key) || !in.Get(mesh->groundY) || !in.Get(mesh->cellHeight) || !in.Get(mesh->boundsMin) ||
            !in.Get(mesh->boundsMax) || !in.Get(mesh->polyCount) || !in.GetBytes(data))
            return fail("mesh " + std::to_string(i) + " of " + std::to_string(count) + " is cut short");
        if (data.empty() || mesh->polyCount <= 0) return fail("mesh " + std::to_string(i) + " has no polygons");
        mesh->data.assign(data.begin(), data.end());
        meshes.emplace_back(std::string(key), std::move(mesh));
    }
    if (!in.done()) return fail("the file goes on past its " + std::to_string(count) + " meshes");
    std::lock_guard<std::mutex> lock(PrebakedLock());
    for (auto& m : meshes) Prebaked().push_back(std::move(m));
    return true;
}

bool NavMesh::WritePrebaked(const std::vector<BakeInputs>& inputs, std::string& file, std::string* error) {
    std::string meshes;
    std::set<std::string> written;  // inputs given twice are baked and written once
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::string key = BakeKey(inputs[i].settings, inputs[i].obstacles);
        if (!written.insert(key).second) continue;
        const std::shared_ptr<const BakedMesh> mesh = BakeData(inputs[i].settings, inputs[i].obstacles, false);
        if (!mesh) {
            if (error) *error = "mesh " + std::to_string(i) + " cannot be baked";
            return false;
        }
        PutBytes(meshes, key);
        Put(meshes, mesh->groundY);
        Put(meshes, mesh->cellHeight);
        Put(meshes, mesh->boundsMin);
        Put(meshes, mesh->boundsMax);
        Put(meshes, mesh->polyCount);
        PutBytes(meshes, std::string_view(reinterpret_cast<const char*>(mesh->data.data()), mesh->data.size()));
    }
    file.assign(kPrebakedMagic);
    Put(file, static_cast<std::uint32_t>(written.size()));
    file += meshes;
    return true;
}

bool NavMesh::Bake(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& obstacles) {
    // A failed bake leaves no mesh rather than the previous level's.
    impl_ = std::make_unique<Impl>();
    const std::string key = BakeKey(settings, obstacles);
    std::shared_ptr<const BakedMesh> baked = Baked().Take(key);
    if (!baked) baked = FindPrebaked(key);
    if (!baked) {
        baked = BakeData(settings, obstacles, false);
        if (!baked) return false;
        if (baked->keep) Baked().Put(key, baked);
    }
    return Load(*baked);
}

void NavMesh::BakeAhead(std::vector<BakeInputs> inputs) {
#ifdef __EMSCRIPTEN__
    (void)inputs;  // one thread: each level is baked when it is built
#else
    // Inputs a bake would warn about are left to the main thread's bake, which says so.
    auto clean = [](const BakeInputs& in) {
        if (!CheckSettings(in.settings).empty()) return false;
        for (const NavMeshBox& box : in.obstacles)
            if (!Finite(box.center) || !Finite(box.size) || !Finite(box.yawDegrees) || !(box.size.x > 0.0f) ||
                !(box.size.y > 0.0f) || !(box.size.z > 0.0f))
                return false;
        return true;
    };
    std::vector<std::string> keys;
    for (const BakeInputs& in : inputs) {
        std::string key = BakeKey(in.settings, in.obstacles);
        if (clean(in) && Baked().Queue(key)) keys.push_back(std::move(key));
        else keys.emplace_back();
    }
    Worker::Run([inputs = std::move(inputs), keys = std::move(keys)] {
        for (std::size_t i = 0; i < inputs.size(); ++i)
            if (!keys[i].empty() && Baked().Start(keys[i]))
                Baked().Fill(keys[i], BakeData(inputs[i].settings, inputs[i].obstacles, true));
    });
#endif
}

bool NavMesh::Load(const BakedMesh& baked) {
    // Detour owns and frees the tile data it is given: each mesh gets its own copy.
    const int dataSize = static_cast<int>(baked.data.size());
    auto* data = static_cast<unsigned char*>(dtAlloc(baked.data.size(), DT_ALLOC_PERM));
    std::unique_ptr<dtNavMesh, NavMeshFree> nav(dtAllocNavMesh());
    if (!data || !nav) {
        dtFree(data);
        Log::Error("NavMesh: cannot bake: out of memory for the mesh");
        return false;
    }
    std::memcpy(data, baked.data.data(), baked.data.size());
    if (dtStatusFailed(nav->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Error("NavMesh: cannot bake: Detour could not load the mesh");
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
    // One search node per polygon is all an A* over a single tile can use, so a search never
    // runs out of nodes and never returns a cut-short path.
    const int maxNodes = std::clamp(baked.polyCount + 1, 64, 65535);
    if (!query || dtStatusFailed(query->init(nav.get(), maxNodes))) {
        Log::Error("NavMesh: cannot bake: Detour could not set up path queries");
        return false;
    }

    impl_->mesh = std::move(nav);
    impl_->query = std::move(query);
    impl_->groundY = baked.groundY;
    impl_->cellHeight = baked.cellHeight;
    rcVcopy(impl_->boundsMin, baked.boundsMin);
    rcVcopy(impl_->boundsMax, baked.boundsMax);
    impl_->polyCount = baked.polyCount;
    impl_->polys.resize(static_cast<std::size_t>(baked.polyCount));
    impl_->straight.resize(static_cast<std::size_t>(baked.polyCount + 2) * 3);
    impl_->FindIslands();
    return true;
}

bool NavMesh::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners, bool* reachesDestination) const {
    corners.clear();
    if (reachesDestination) *reachesDestination = false;
    const Impl& m = *impl_;
    if (!m.mesh || !Finite(from) || !Finite(to)) return false;

    const float fromPt[3] = {from.x, from.y, from.z};
    const float toPt[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (!m.Nearest(fromPt, startRef, start) || !m.Nearest(toPt, endRef, end)) return false;

    // The destination lies on a part of the mesh we cannot get to: plan to the point nearest to
    // it on our own part instead. (Detour's partial path would end near it, but not nearest.)
    if (m.IslandOf(endRef) != m.IslandOf(startRef) && !m.NearestOnIsland(toPt, m.IslandOf(startRef), endRef, end))
        return false;

    int npolys = 0;
    const dtStatus found = m.query->findPath(startRef, endRef, start, end, &m.filter, m.polys.data(), &npolys,
                                             static_cast<int>(m.polys.size()));
    if (dtStatusFailed(found) || npolys <= 0) return false;
    // Cannot happen with a node per polygon, but a cut-short search must not walk into a wall.
    if (m.polys[static_cast<std::size_t>(npolys - 1)] != endRef)
        m.query->closestPointOnPoly(m.polys[static_cast<std::size_t>(npolys - 1)], end, end, nullptr);

    int count = 0;
    const dtStatus straight = m.query->findStraightPath(start, end, m.polys.data(), npolys, m.straight.data(), nullptr,
                                                        nullptr, &count, static_cast<int>(m.straight.size() / 3));
    if (dtStatusFailed(straight) || count <= 0) return false;
    // Recast rounds span tops up to whole cells, so Detour's heights sit up to a cell above the
    // ground. The only walkable surface is the flat ground, so every point lies at its height.
    for (int i = 0; i < count; ++i) corners.emplace_back(m.straight[i * 3], m.groundY, m.straight[i * 3 + 2]);
    if (reachesDestination) {
        const Vector3 last = corners.back();
        *reachesDestination = engine::maths::Hypot(last.x - to.x, last.z - to.z) <= 1e-3f;
    }
    return true;
}

bool NavMesh::SamplePosition(Vector3 point, Vector3& onMesh, float maxDistance) const {
    const Impl& m = *impl_;
    if (!m.mesh || !Finite(point) || !(maxDistance >= 0.0f) || !Finite(maxDistance)) return false;
    const float p[3] = {point.x, point.y, point.z};
    // A little height slack: Detour's surface sits up to a cell above the ground we report.
    const float ext[3] = {maxDistance, maxDistance + 2.0f * m.cellHeight, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(m.query->findNearestPoly(p, ext, &m.filter, &ref, nearest)) || !ref) return false;
    const Vector3 found{nearest[0], m.groundY, nearest[2]};
    if (glm::length(found - point) > maxDistance) return false;
    onMesh = found;
    return true;
}

bool NavMesh::ClosestPoint(Vector3 point, Vector3& onMesh) const {
    const Impl& m = *impl_;
    if (!m.mesh || !Finite(point)) return false;
    const float p[3] = {point.x, point.y, point.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (!m.Nearest(p, ref, nearest)) return false;
    onMesh = Vector3{nearest[0], m.groundY, nearest[2]};
    return true;
}

}  // namespace engine
