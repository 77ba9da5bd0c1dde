#pragma once
// A test player for headless runs (--autoplay). It plays through the same joystick axes a person
// uses: each frame it looks at the game's state (where tokens, wounded soldiers, danger markers
// and buildings are) and pushes the stick toward its current goal along a path on the level's
// navigation mesh. It never calls the game's operations; everything it achieves, it achieves by
// walking. Its order of business:
//   1. keep out of the ground markers of coming blasts, and go round a marker on its way;
//   2. run into the flag's win zone once it is open;
//   3. carry wounded allies to an open hospital;
//   4. pick up field tokens and supply drops;
//   5. pay buy zones in a sensible order (hospital, riflemen's barracks, medical station, armory,
//      grenadiers, mortar gunners), then feed the barracks (only while a battle position of its
//      class is left for the soldier it makes), the armory and the medical station;
//   6. otherwise wait at the front edge of the base.
#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/play_skill.h"
#include "content/content_registry.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class BoxCollider;
class GameObject;
class ParticleSystem;
class World;
}  // namespace engine

namespace outpost {
class Building;
class PoolQueue;
class TokenTrigger;
}  // namespace outpost

namespace outpost::scene {
struct SceneContext;
}  // namespace outpost::scene

namespace outpost::autoplay {

using content::BuildingRole;
using content::BuildingType;
using scene::SceneContext;

class AutoPlayer final : public engine::InputSource {
  public:
    AutoPlayer(engine::World& world, const SceneContext& scene);
    void Sample(double realTime, engine::InputState& state) override;

    // What it is doing, for summaries and tests ("flag", "hospital", "body", "token", "drop",
    // "buy:<id>", "feed:<id>", "danger" (out of a marker, or waiting at its edge), "detour" (round
    // a marker on the way), "wait", "none" without control).
    const std::string& activity() const { return activity_; }
    // Plays with a person's thumb of this skill from now on (expert: as before), drawn from `seed`.
    void SetSkill(PlaySkill skill, std::uint64_t seed) { thumb_.emplace(skill, seed); }
    PlaySkill skill() const { return thumb_ ? thumb_->skill() : PlaySkill::Expert; }

    static constexpr float kReplanPeriod = 0.4f;  // [s] between two path plans toward the same goal
    static constexpr float kCornerReach = 0.3f;   // [units] a path corner counts as reached
    static constexpr float kArrive = 0.25f;       // [units] the goal counts as reached
    static constexpr float kDangerMargin = 0.9f;  // [units] kept beyond a marker's radius
    static constexpr float kLookAhead = 4.0f;     // [units] of the way ahead checked for markers
    static constexpr float kDetourHold = 0.5f;    // [s] a chosen way round is kept this long

  private:
    struct Goal {
        engine::Vector3 point{0.0f};
        std::string activity;
        bool valid = false;
    };
    struct Danger {
        engine::Vector3 center{0.0f};
        float radius = 0.0f;
    };
    // What kind each of the scene's buildings is, learnt once (buildings are made with the base):
    // the player looks at them every frame.
    using Kind = BuildingRole;
    struct KnownBuilding {
        engine::ObjectHandle handle;
        Kind kind = Kind::Other;
        int rank = BuildingType::kUnranked;  // its row's BuyRank
    };
    // The parts of one pooled copy that the player reads, learnt when the copy is first seen in
    // its slot.
    struct KnownCopy {
        engine::ObjectHandle handle;
        engine::Ref<TokenTrigger> trigger;
        engine::Ref<engine::BoxCollider> box;
        engine::Ref<engine::ParticleSystem> emitter;
    };

    void LearnBuildings();
    // What is known of the copy at `slot`, learnt again when another object sits there. `known`
    // has one entry per slot of the queue (see KnowSlots).
    static const KnownCopy& Known(std::vector<KnownCopy>& known, std::size_t slot, engine::GameObject* copy);
    static void KnowSlots(std::vector<KnownCopy>& known, const PoolQueue& queue);
    static void Learn(KnownCopy& k, engine::GameObject* copy);
    int RankOf(std::size_t building) const { return known_[building].rank; }
    Kind KindOf(std::size_t building) const { return known_[building].kind; }
    std::array<int, 2> PositionsLeft() const;
    bool WantsToken(std::size_t building, int hiddenSoldiers, int producing,
                    const std::array<int, 2>& positionsLeft) const;

    Goal ChooseGoal(engine::Vector3 player);
    void CollectDangers();
    bool InDanger(engine::Vector3 p, float margin) const;
    // The marker that the next `kLookAhead` units of the way toward `next` run through first.
    const Danger* FirstDangerAhead(engine::Vector3 player, engine::Vector3 next) const;
    // A point beside `marker` from which the way to `next` goes on; false when neither side is
    // clear of markers and reachable.
    bool Detour(engine::Vector3 player, engine::Vector3 next, const Danger& marker, engine::Vector3& out);
    // The stick pushed straight at `point`, without a path (a short step round a marker).
    engine::Vector2 SteerStraight(engine::Vector3 player, engine::Vector3 point) const;
    // The stick pushed toward `goal` along the mesh; zero when there.
    engine::Vector2 Steer(engine::Vector3 player, engine::Vector3 goal, float dt);
    // Axes that make the player move along the world direction `d` (x, z).
    engine::Vector2 AxesFor(engine::Vector2 d) const;

    engine::World* world_;
    const SceneContext* scene_;
    std::string activity_ = "none";
    std::optional<Thumb> thumb_;  // empty: the stick goes exactly where the test player decides
    std::vector<Danger> dangers_;
    std::vector<engine::Vector3> corners_;
    std::size_t corner_ = 0;
    engine::Vector3 plannedGoal_{1e9f};
    float replanTimer_ = 0.0f;
    double lastTime_ = 0.0;
    // Getting unstuck: where the player stood when the watch began.
    engine::Vector3 watchPoint_{0.0f};
    float watchTimer_ = 0.0f;
    float sidestepTimer_ = 0.0f;
    float sidestepSign_ = 1.0f;
    engine::Vector3 detour_{0.0f};  // the way round the marker ahead, while it is kept
    float detourTimer_ = 0.0f;
    bool spending_ = false;                             // paying out the tokens carried, once there were enough
    std::vector<std::pair<float, std::size_t>> order_;  // candidates by distance (kept to reuse)
    std::vector<engine::Vector3> probe_;                // a reachability check's path
    std::vector<engine::Vector3> bodies_;               // this frame's wounded (kept to reuse)
    std::vector<engine::Vector3> field_;                // this frame's field tokens (kept to reuse)
    std::vector<KnownBuilding> known_;                  // entry i: scene.buildings[i]
    std::vector<KnownCopy> knownTokens_;                // by slot of the token pool
    std::vector<KnownCopy> knownMarkers_;               // by slot of the danger-marker pool
    // The marker pool is looked at whole only after some emitter started (or the pool turned):
    // otherwise only the markers playing at the last look can be playing now.
    std::vector<std::size_t> dangerSlots_;  // the slot of each of dangers_, in its order
    const PoolQueue* dangerPool_ = nullptr;
    std::size_t dangerHead_ = 0, dangerPoolSize_ = 0;
    std::uint64_t dangerStarts_ = ~std::uint64_t{0};  // emitter starts at the last whole look
};

}  // namespace outpost::autoplay
