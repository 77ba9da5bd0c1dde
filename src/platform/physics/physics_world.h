#pragma once
// The collision world of one scene: every collider and body, the layer matrix, the query settings
// and the trigger contacts of the last step.
//
// Broad phase: each collider's world shape and bounds are cached together with the transform
// clock value they were computed at; a uniform grid over the ground plane (x, z) indexes the
// bounds. The grid is rebuilt when many colliders moved; colliders that moved since or that were
// switched on are kept in a short list that every query also tests, so queries always see current
// positions. What moved is known without looking at every collider: each node that carries a
// collider reports to this world when its placement goes stale (transform.h's MovedNodes), so a
// query after a few moves costs as much as those moves, not as the scene's size. Nothing here
// allocates once the scene's collider count has settled.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/shapes.h"
#include "platform/transform.h"

namespace engine {

class GameObject;
class Rigidbody;
class Transform;
struct RaycastHit;

struct PhysicsSettings {
    float cellSize = 4.0f;  // [world units, > 0] side of a broad-phase grid cell on the ground plane
};

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One physics step of `dt` seconds: bodies move and collide, trigger contacts are collected.
    // Each live trigger collects every other live collider (solid or trigger) that overlaps it, is
    // not on the trigger's own object and whose layer the matrix lets it see: triggers in creation
    // order, and for each trigger the others in creation order.
    void Step(float dt);
    // Calls OnTriggerStay(other) for every contact collected by the last Step, in that order, on
    // every started, active and enabled behaviour of the trigger's object. A contact is skipped
    // when either collider has stopped being live by then, also when a callback earlier in the same
    // delivery switched it off or deactivated its object. Objects whose destruction was asked for
    // still exist until the end of the frame and are delivered.
    void DeliverTriggerStays();

    // Queries (Physics:: forwards here for the current world). See physics.h.
    int OverlapSphere(Vector3 center, float radius, Collider** results, int capacity, int layerMask);
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hit);

    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }

    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }
    bool LayersCollide(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && ((layerMatrix_[a] >> b) & 1u) != 0;
    }
    void ResetLayerMatrix();

    const PhysicsSettings& settings() const { return settings_; }
    void SetSettings(const PhysicsSettings& settings);

    // Contacts collected by the last Step.
    std::size_t contactCount() const { return contacts_.size(); }

    // Registration used by colliders and bodies; not for game code.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void OnColliderStateChanged(Collider* c);     // switched on/off, made trigger/solid, (de)activated
    static void OnLayerChanged(Transform& node);  // the layer of the object on `node` changed
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);

  private:
    struct Proxy {
        Collider* collider = nullptr;  // null once unregistered, until the next compaction
        Transform* transform = nullptr;
        GameObject* object = nullptr;
        Rigidbody* body = nullptr;    // attachedRigidbody, cached
        std::uint64_t shapeAt = 0;    // transform clock when `shape` was computed; 0 never
        std::uint64_t bodyAt = 0;     // hierarchy clock when `body` was looked up
        std::uint32_t bodyEpoch = 0;  // bodies_ epoch when `body` was looked up
        Collider::Params params;
        physics::WorldShape shape;
        bool live = false;
        bool trigger = false;
        bool inLoose = false;
        bool inPending = false;
        std::uint32_t pendingSlot = 0;  // its place in pending_ while inPending
    };
    struct Contact {
        Collider* trigger;
        Collider* other;
        ObjectHandle triggerHandle;
        ObjectHandle otherHandle;
    };
    struct CellRange {
        int x0 = 1, z0 = 0, x1 = 0, z1 = 0;  // empty unless x0 <= x1
    };

    void Sync(bool checkParams);
    void SyncMoved();
    void SyncAll();
    void SyncParams();
    void Compact();
    bool IsStale(const Proxy& p) const;
    void Refresh(std::uint32_t i);
    void AddLoose(std::uint32_t i);
    void RebuildGrid();
    bool RangeOf(const physics::Aabb& b, CellRange& r) const;
    std::uint32_t Bucket(int x, int z) const;
    // Live colliders whose bounds overlap `b`, in creation order, into candidates_.
    void Gather(const physics::Aabb& b);
    void MoveBodies(float dt);
    void CollectTriggerContacts();

    PhysicsSettings settings_;
    float invCell_ = 0.25f;
    bool queriesHitTriggers_ = true;
    std::uint32_t layerMatrix_[32];

    std::vector<Proxy> proxies_;         // creation order
    std::vector<physics::Aabb> bounds_;  // per proxy, kept apart for the broad phase's sake
    std::vector<std::uint8_t> state_;    // per proxy: layer, live and trigger in one byte (see the .cpp)
    std::vector<std::uint32_t> marks_;   // per proxy: last gather that saw it
    std::uint32_t gatherId_ = 0;
    std::size_t removed_ = 0;
    std::vector<Collider*> pending_;  // registered or switched on since the last sync; null: left
    MovedNodes moved_;                // nodes with colliders whose placement went stale
    std::uint32_t syncedBodyEpoch_ = 0;
    std::uint64_t checkedShapeEdits_ = ~0ull;  // ShapeEdits::count when the shapes were last compared      // bodies_
                                               // epoch at the last full look at every collider

    // Grid: entries_[bucketStart_[h] .. bucketStart_[h + 1]) are the proxies in bucket h.
    bool gridValid_ = false;
    std::uint32_t bucketMask_ = 0;
    std::vector<std::uint32_t> bucketStart_;
    std::vector<std::uint32_t> entries_;
    std::vector<std::uint32_t> large_;  // too big for the grid (or not finite): always tested
    std::vector<std::uint32_t> loose_;  // changed since the grid was built: always tested
    std::vector<CellRange> ranges_;
    std::vector<std::uint32_t> candidates_;
    // Per step: how many live proxies each layer has, and the live proxies of the layers that
    // triggers seeing few colliders read (listedLayers_), in creation order.
    std::uint32_t layerCount_[32] = {};
    std::uint32_t listedLayers_ = 0;
    std::vector<std::uint32_t> layerMembers_;
    std::vector<std::uint8_t> proxyLayer_;     // per step: each proxy's layer, 0xFF when not live
    std::vector<std::uint32_t> liveTriggers_;  // per step: the live triggers, creation order

    std::vector<Rigidbody*> bodies_;  // creation order; null once unregistered
    std::size_t removedBodies_ = 0;
    std::uint32_t bodyEpoch_ = 1;
    std::vector<std::uint64_t> ownShapes_;  // scratch: (body slot << 32) | proxy, per step
    std::vector<physics::WorldShape> moving_;

    std::vector<Contact> contacts_;
};

}  // namespace engine
