#pragma once
// Tag-keyed pools of everything short-lived and frequent (projectiles, effects, danger-zone
// markers, field tokens). Every copy is made at creation, inactive; a copy handed out goes straight
// to the back of its queue, so each pool cycles through its copies in a fixed order and never asks
// whether a copy is still in use: a pool's size must cover its largest simultaneous use.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/template.h"

namespace outpost {

struct Pool {
    std::string tag;                // key callers ask by; exact, case-sensitive
    engine::TemplatePtr template_;  // what the pool copies ("template" is a C++ keyword)
    std::int32_t size = 0;          // copies made at creation; the pool never grows
};

// A pool's first-in-first-out queue. Handing out always takes the front and puts it at the back,
// so the queue is a ring over its copies and cycling it never allocates.
class PoolQueue {
  public:
    void Enqueue(engine::GameObject* copy) { items_.emplace_back(copy); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // The copy at the front (may read empty if something destroyed it behind the pooler's back).
    engine::GameObject* Front() const { return items_[head_].get(); }
    // Moves the front copy to the back.
    void RequeueFront() {
        head_ = (head_ + 1) % items_.size();
        ++handedOut_;
    }
    // How many copies were handed out since the pool was made: the last n handed out sit just
    // before the front, in slots SlotOf(size() - n) .. SlotOf(size() - 1).
    std::uint64_t handedOut() const { return handedOut_; }
    // The i-th copy in queue order (0 = front).
    engine::GameObject* At(std::size_t i) const { return items_[SlotOf(i)].get(); }
    // Where the i-th copy in queue order is stored: a copy keeps its slot for its whole life, so
    // readers can keep what they learnt about each copy by slot.
    std::size_t SlotOf(std::size_t i) const { return (head_ + i) % items_.size(); }
    // The copy stored at `slot`; walking slots from SlotOf(0), wrapping at size(), is queue order.
    engine::GameObject* AtSlot(std::size_t slot) const { return items_[slot].get(); }
    // The pool's group object, where a copy goes back when its borrowed parent is hidden.
    void SetGroup(engine::GameObject* group) { group_ = group; }
    engine::GameObject* group() const { return group_.get(); }

  private:
    std::vector<engine::Ref<engine::GameObject>> items_;
    engine::Ref<engine::GameObject> group_;
    std::size_t head_ = 0;
    std::uint64_t handedOut_ = 0;
};

class ObjectPooler : public engine::Behaviour {
  public:
    static engine::Ref<ObjectPooler> Instance;  // empty once it is destroyed

    static inline const std::string RiffleBullet = "RiffleBullet";
    static inline const std::string MortarBullet = "MortarBullet";
    static inline const std::string GrenadeBullet = "GrenadeBullet";
    static inline const std::string MortarExplosion = "MortarExplosion";
    static inline const std::string GrenadeExplosion = "GrenadeExplosion";
    static inline const std::string ExplosionClouds = "ExplosionClouds";
    static inline const std::string SpawnEffect = "SpawnEffect";

    std::vector<Pool> pools;                                       // content, in configuration order
    std::map<std::string, PoolQueue, std::less<>> poolDictionary;  // built at creation, by tag
    std::string DangerZoneParticle = "DangerZoneParticle";         // tag SpawnDangerZone uses
    std::string Token = "Token";                                   // tag of the field tokens

    // Sets Instance and builds every pool: a group object named by the tag under the pooler,
    // holding `size` inactive copies.
    void Awake() override;
    void OnDestroy() override;

    // The next copy of the tag's pool, activated and placed at the world position and rotation;
    // null with the warning "Pool with tag <tag> doesn't exist." when there is no such pool.
    engine::GameObject* SpawnFromPool(std::string_view tag, engine::Vector3 position, engine::Quaternion rotation);
    // One token at position's x and z, on top of the tokens already lying there (at most 20
    // counted: enabled colliders on layer 11 within 0.5 of (x, 0, z)). position.y is ignored.
    void SpawnToken(engine::Vector3 position);
    // `count` tokens stacked from the ground at position's x and z, whatever lies there already.
    void SpawnToken(engine::Vector3 position, std::int32_t count);
    // Every token copy deactivated.
    void HideTokens();
    // A danger-zone marker on the ground at position's x and z, 2 x radius across, lasting `time`.
    void SpawnDangerZone(engine::Vector3 position, float radius, float time);
    // Deactivates every active copy of one pool; the cycle position stays.
    void HideAllObjectInPool(std::string_view tag);
    void HideAllObjectsInPools();
};

}  // namespace outpost
