#pragma once
// Every projectile of the game in flight: rifle and machine-gun bullets, mortar shells, grenades.
// Which launch starts a flight decides what it does. A launch fixes the end point and the flight
// time; each frame the flight moves one step and, one frame after its last placement, deals its
// hit: a bullet hurts the soldier it was fired at, a shell or grenade bursts and hurts up to ten
// soldiers around it and, when launched so, the player. Nothing here aims, collides or steers.
//
// A flight is a plain record in one array, in launch order, with its look drawn through an
// instanced model: no scene object, routine or pooled copy per projectile, as thousands fly at
// once in a big battle. Flights still step at the place in the frame where each one's own
// routine would run: those launched together, with no other routine started between them, share
// one frame step of this behaviour, so hits come in the order of the launches, interleaved with
// the other routines of the frame exactly as one routine per projectile would be.
//
// Weapons launch from racks, one per projectile pool row of the content: a rack of `size` hands
// its places out in a ring as the object pool hands out copies, so a launch on a place whose
// flight is still under way replaces that flight (a rack must be sized for its largest use). A
// level's fire source owns one place of its own, re-launched at every shot.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_layers.h"
#include "platform/animation/animation_curve.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render_model/model_instances.h"

namespace outpost {

class Damageable;
struct WeaponKind;

class ProjectileSystem : public engine::Behaviour {
  public:
    static engine::Ref<ProjectileSystem> Instance;  // empty once it is destroyed

    static constexpr int SoldierLayerMask = game_layers::kSoldier.mask();  // soldiers' colliders
    static constexpr int PlayerLayerMask = game_layers::kPlayer.mask();    // the player's collider
    static constexpr int MaxSoldiersInBurst = 10;                          // the burst's result buffer
    static constexpr float EnviromentGrenadeDelay = 1.0f;                  // [seconds] on the ground
    static constexpr float ExplosionLift = 0.25f;                          // [world units] effect above the burst point

    enum class Kind : std::uint8_t { Bullet, Mortar, Grenade };

    // ---- Set-up, while the scene is built ----------------------------------------------------
    // A projectile template's look: `curve` maps flight progress (0 at launch, 1 at arrival) to an
    // absolute world height (bullets use only its value at 0, the height at which they end), and
    // the model its flights are drawn with is taken from `prototype` (kept hidden; may be null: an
    // unseen projectile). Returns the look's index; a name given twice keeps the first look.
    int AddLook(std::string templateName, engine::AnimationCurve curve, const engine::GameObject* prototype);
    int FindLook(std::string_view templateName) const;  // -1: none of that name
    // The places of a projectile pool row: `size` flights of `look` at once, in a ring.
    void AddRack(std::string tag, int look, std::int32_t size);
    bool HasRack(std::string_view tag) const;

    void Awake() override;
    void OnDisable() override;  // every flight ends with it, as pooled copies under a hidden pool
    void OnDestroy() override;

    // ---- Aimed launches (soldiers' weapons) --------------------------------------------------
    // The flight starts at spawnPosition and ends where enemySoldier stands now, at `speed`. A
    // bullet comes from the rack of `tag`; a shell or grenade from the rack of its weapon row's
    // projectile pool, and bursts as the row says (its pool of explosions and their sound). The
    // flight keeps the row, which must outlive it (the game's rows, WeaponKinds(), always do).
    void SpawnBullet(std::string_view tag, engine::Vector3 spawnPosition, engine::Ref<Damageable> enemySoldier,
                     float speed, std::int32_t damage, bool isDamagedPlayer);
    void SpawnMortar(const WeaponKind& weapon, engine::Vector3 spawnPosition, engine::Ref<Damageable> enemySoldier,
                     float speed, std::int32_t damage, float radius, bool dangerZone, bool isDamagedPlayer);
    void SpawnGrenade(const WeaponKind& weapon, engine::Vector3 spawnPosition, engine::Ref<Damageable> enemySoldier,
                      float speed, std::int32_t damage, float radius, float delayExplosion, bool dangerZone,
                      bool isDamagedPlayer);

    // ---- A fire source's own projectile ------------------------------------------------------
    // A place for a source's projectile of `look`, resting at `rest` until its first shot. -1
    // when there is no such look.
    int AddSourcePlace(int look, engine::Vector3 rest);
    void ReleasePlace(int place);  // its flight ends; the place may be given out again
    // From a to b in `time` seconds: the bullet hurts nobody; grenade and shell always warn with a
    // marker at b, can hurt the player and burst as their weapon row says.
    void SpawnEnviromentBullet(int place, engine::Vector3 a, engine::Vector3 b, float time);
    void SpawnEnviromentGrenade(const WeaponKind& weapon, int place, engine::Vector3 a, engine::Vector3 b, float time,
                                float radius, std::int32_t damage);
    void SpawnEnviromentMortar(const WeaponKind& weapon, int place, engine::Vector3 a, engine::Vector3 b, float time,
                               float radius, std::int32_t damage);
    // Ends the place's flight, if one is under way, without a hit.
    void Cancel(int place);

    // ---- What flies, for readouts, tests and benchmarks --------------------------------------
    struct FlightView {
        Kind kind;
        engine::Vector3 position;
        engine::Quaternion rotation;
        bool landed;  // a grenade lying out its delay
        int place;
    };
    std::size_t InFlight() const;
    std::size_t InFlight(std::string_view tag) const;  // of one rack
    // Every flight under way, in launch order (allocates: not for the frame).
    std::vector<FlightView> Flights() const;
    std::vector<FlightView> Flights(std::string_view tag) const;
    // The flight under way on `place`, if any.
    std::optional<FlightView> FlightOn(int place) const;
    // The model a look's flights are drawn with; null for an unknown look.
    const engine::ModelInstances* Model(int look) const;

  private:
    struct Look {
        std::string name;
        engine::AnimationCurve curve;
        std::unique_ptr<engine::ModelInstances> model;
        std::vector<std::uint32_t> placementFlight;  // which flight each placement of the model draws
    };
    struct Rack {
        std::string tag;
        int look = -1;
        int first = 0;  // its places: first .. first + size - 1
        std::int32_t size = 0;
        std::int32_t next = 0;  // the ring's next place, from 0
    };
    // Where a place's projectile lies between flights (a fire source's shell turns from there).
    struct Place {
        std::int32_t flight = -1;  // the flight under way, or -1
        int look = -1;
        bool inUse = false;
        engine::Vector3 restPosition{0.0f};
        engine::Quaternion restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // What a frame's step reads comes first, within one cache line; the rest only at launch and hit.
    struct Flight {
        Kind kind = Kind::Bullet;
        bool live = false;
        bool landed = false;
        bool hurtsPlayer = false;
        std::uint32_t batch = 0;     // the frame step it shares
        std::uint64_t lastStep = 0;  // the frame of its latest step
        std::int32_t look = -1;
        std::uint32_t placement = 0;  // its placement in the look's model
        float time = 0.0f;            // [seconds] flight time
        float timer = 0.0f;           // [seconds] since launch
        engine::Vector3 a{0.0f};      // [world] start
        engine::Vector3 b{0.0f};      // [world] end
        std::int32_t place = -1;
        std::int32_t damage = 0;
        float radius = 0.0f;                 // [world units] blast
        float delayExplosion = 0.0f;         // [seconds] a grenade's wait on the ground
        double burstAt = 0.0;                // [game time] a landed grenade's burst
        const WeaponKind* weapon = nullptr;  // a shell's or grenade's row: the look and sound of its burst
        engine::Ref<Damageable> target;
    };
    struct Batch {
        std::uint32_t serial = 0;
        bool ended = false;  // its frame step has returned false
    };

    const Rack* FindRack(std::string_view tag) const;
    // The next place of the tag's rack, or -1 with the pool's warning.
    int TakeRackPlace(std::string_view tag);
    // endPos = where the target stands now (the start without one). Returns the flight time.
    static float CalculateDuration(engine::Vector3 spawnPos, engine::Vector3& endPos,
                                   const engine::Ref<Damageable>& target, float speed);
    // A shell's or grenade's launch from its row's rack, and a fire source's.
    void LaunchBurst(Kind kind, const WeaponKind& weapon, engine::Vector3 spawnPosition,
                     const engine::Ref<Damageable>& target, float speed, std::int32_t damage, float radius, float delay,
                     bool dangerZone, bool hurtsPlayer);
    void LaunchSourceBurst(Kind kind, const WeaponKind& weapon, int place, engine::Vector3 a, engine::Vector3 b,
                           float time, float radius, std::int32_t damage);
    // Starts `flight` on `place` from the given placement, replacing one still under way there,
    // and runs its first step now.
    void Launch(int place, Flight flight, engine::Vector3 position, engine::Quaternion rotation);
    std::uint32_t CurrentBatch();
    static bool StepBatchOf(engine::Behaviour& self);
    bool StepBatch();
    void BeginPass();
    // One frame of a flight; false when it is over.
    bool StepFlight(std::uint32_t index);
    void End(std::uint32_t index);
    void EndAll();
    void SpawnExplosion(const std::string& tag, engine::Vector3 at);
    // A shell's or grenade's burst at `at`: its row's explosion and sound, then the blast.
    void Burst(const Flight& f, engine::Vector3 at);
    void DamageAoE(engine::Vector3 at, float radius, std::int32_t damage, bool hurtsPlayer);
    engine::ModelInstances::Placement& PlacementOf(const Flight& f);

    std::vector<Look> looks_;
    std::vector<Rack> racks_;
    std::vector<Place> places_;
    std::vector<int> freePlaces_;  // released places of fire sources
    std::vector<Flight> flights_;  // launch order; ended ones are closed up at the next pass
    std::vector<Batch> batches_;   // in the order their frame steps were started
    std::uint32_t nextBatch_ = 1;
    std::uint64_t startedAtBatch_ = 0;  // the scheduler's count of started entries after the last batch's
    bool openingBatch_ = false;
    std::uint64_t passFrame_ = 0;
    std::size_t batchCursor_ = 0;
    std::size_t flightCursor_ = 0;
    std::size_t live_ = 0;
};

}  // namespace outpost
