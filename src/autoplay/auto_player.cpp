#include "autoplay/auto_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "buildings/armory.h"
#include "buildings/auto_medic_building.h"
#include "buildings/barracks.h"
#include "buildings/building.h"
#include "buildings/buy_zone.h"
#include "buildings/drop_box_trigger.h"
#include "buildings/hospital.h"
#include "buildings/token_trigger.h"
#include "scene/scene_builder.h"
#include "core/global_var.h"
#include "core/object_pooler.h"
#include "capture/fucking_flag.h"
#include "platform/animation/particle_system.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "player/player_stacking.h"
#include "units/allied_soldier.h"
#include "units/units_manager.h"

namespace outpost::autoplay {

using engine::Vector2;
using engine::Vector3;

namespace {

float Flat(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Where the player waits when there is nothing to do: the front edge of the base, between the
// buildings and the line.
constexpr Vector3 kWaitPoint{0.0f, 0.0f, 21.0f};
// [world z] beyond this, no man's land ends and the enemy's lines begin.
constexpr float kFarthestTokenZ = 36.0f;

bool ZoneShown(const Building& b) {
    const BuyZone* zone = b.buyZone.get();
    return zone && zone->gameObject().activeSelf() && !b.isOpen && zone->curPrice > 0;
}

int HiddenSoldiers() {
    int hidden = 0;
    if (UnitsManager* units = UnitsManager::instance.get())
        for (const auto& s : units->alliedSoldiers)
            if (s && !s->IsShow()) ++hidden;
    return hidden;
}

// Mortar gunners hold the mortar positions; riflemen and grenadiers share the line's positions.
std::size_t LineOf(SoldierClass c) { return c == SoldierClass::MortarGunner ? 1 : 0; }

}  // namespace

AutoPlayer::AutoPlayer(engine::World& world, const SceneContext& scene) : world_(&world), scene_(&scene) {
    corners_.reserve(64);
    dangers_.reserve(64);
}

void AutoPlayer::LearnBuildings() {
    const auto& buildings = scene_->buildings;
    bool same = known_.size() == buildings.size();
    for (std::size_t i = 0; same && i < buildings.size(); ++i) {
        const Building* b = buildings[i].get();
        same = b ? b->handle() == known_[i].handle : known_[i].handle == engine::ObjectHandle{};
    }
    if (same) return;
    known_.assign(buildings.size(), KnownBuilding{});
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        Building* b = buildings[i].get();
        if (!b) continue;
        KnownBuilding& k = known_[i];
        k.handle = b->handle();
        // The order the base is bought in and the rules of feeding it come with each kind's row.
        const BuildingType* type = i < scene_->buildingTypes.size() ? scene_->buildingTypes[i] : nullptr;
        k.kind = type ? type->role : Kind::Other;
        k.rank = type ? type->BuyRank(*b) : BuildingType::kUnranked;
    }
}

inline const AutoPlayer::KnownCopy& AutoPlayer::Known(std::vector<KnownCopy>& known, std::size_t slot,
                                                      engine::GameObject* copy) {
    KnownCopy& k = known[slot];
    if (!(k.handle == copy->handle())) Learn(k, copy);
    return k;
}

void AutoPlayer::KnowSlots(std::vector<KnownCopy>& known, const PoolQueue& queue) {
    if (known.size() != queue.size()) known.assign(queue.size(), KnownCopy{});
}

void AutoPlayer::Learn(KnownCopy& k, engine::GameObject* copy) {
    k.handle = copy->handle();
    k.trigger = copy->GetComponent<TokenTrigger>();
    k.box = copy->GetComponent<engine::BoxCollider>();
    k.emitter = copy->GetComponent<engine::ParticleSystem>();
}

// Battle positions of each line (0: riflemen and grenadiers, 1: mortar gunners) that a soldier made
// now would still find free: the free ones, less those that soldiers already on their way back will
// take (a barracks at work, the wounded in the hospital, the one the medical station heals, the
// bodies the player carries). A barracks fed while its line has no room sends out a soldier with
// nowhere to go.
std::array<int, 2> AutoPlayer::PositionsLeft() const {
    std::array<int, 2> left{0, 0};
    UnitsManager* units = UnitsManager::instance.get();
    if (!units) return left;
    for (const SoldierPosition& p : units->soldierPositions)
        if (p.isFree) ++left[0];
    for (const SoldierPosition& p : units->mortarPositions)
        if (p.isFree) ++left[1];
    const auto& buildings = scene_->buildings;
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        Building* b = buildings[i].get();
        if (!b) continue;
        switch (KindOf(i)) {
            case Kind::Barracks:
                if (auto* barracks = static_cast<const Barracks*>(b); barracks->isOpen && barracks->isProgress)
                    --left[LineOf(barracks->spawnClass)];
                break;
            case Kind::Hospital:
                for (SoldierClass c : static_cast<const Hospital*>(b)->sicksSoldiers) --left[LineOf(c)];
                break;
            case Kind::Medic:
                if (auto* station = static_cast<const AutoMedic*>(b); station->isProgress)
                    --left[LineOf(station->sick)];
                break;
            default:
                break;
        }
    }
    if (PlayerController* pc = scene_->player.get())
        for (const auto& body : pc->soldiers)
            if (const AlliedSoldier* a = body.get()) --left[LineOf(a->soldierClass)];
    return left;
}

// Whether an open building would take a token now, and put it to use.
bool AutoPlayer::WantsToken(std::size_t building, int hiddenSoldiers, int producing,
                            const std::array<int, 2>& positionsLeft) const {
    const Building* b = scene_->buildings[building].get();
    if (!b || !b->isOpen || b->curTokens >= b->maxSlots) return false;
    switch (KindOf(building)) {
        case Kind::Barracks: {
            auto* barracks = static_cast<const Barracks*>(b);
            return !b->isProgress && barracks->curSoldiers < barracks->maxSoldiers && hiddenSoldiers > producing &&
                   positionsLeft[LineOf(barracks->spawnClass)] > 0;
        }
        case Kind::Armory: {
            auto* armory = static_cast<const Armory*>(b);
            return armory->curBoxes + b->curTokens < static_cast<int>(armory->boxes.size());
        }
        case Kind::Medic:
            return b->curTokens < 2;
        default:
            return false;
    }
}

void AutoPlayer::CollectDangers() {
    dangers_.clear();
    ObjectPooler* pooler = ObjectPooler::Instance.get();
    if (!pooler) return;
    auto it = pooler->poolDictionary.find(pooler->DangerZoneParticle);
    if (it == pooler->poolDictionary.end()) return;
    const PoolQueue& queue = it->second;
    const std::size_t n = queue.size();
    KnowSlots(knownMarkers_, queue);
    auto look = [&](std::size_t slot) {
        engine::GameObject* marker = queue.AtSlot(slot);
        if (!marker || !marker->activeInHierarchy()) return false;
        engine::ParticleSystem* p = Known(knownMarkers_, slot, marker).emitter.get();
        if (!p || !p->isPlaying()) return false;
        dangers_.push_back({marker->transform().position(), 0.5f * p->startSize});
        return true;
    };
    const std::size_t head = n ? queue.SlotOf(0) : 0;
    if (engine::ParticleSystem::starts() == dangerStarts_ && &queue == dangerPool_ && head == dangerHead_ &&
        n == dangerPoolSize_) {
        // The same markers in the same order, less those that stopped.
        std::size_t kept = 0;
        for (std::size_t slot : dangerSlots_)
            if (look(slot)) dangerSlots_[kept++] = slot;
        dangerSlots_.resize(kept);
        return;
    }
    // In queue order, slot by slot.
    dangerSlots_.clear();
    for (std::size_t i = 0, slot = head; i < n; ++i, slot = slot + 1 == n ? 0 : slot + 1)
        if (look(slot)) dangerSlots_.push_back(slot);
    dangerStarts_ = engine::ParticleSystem::starts();
    dangerPool_ = &queue;
    dangerHead_ = head;
    dangerPoolSize_ = n;
}

bool AutoPlayer::InDanger(Vector3 p, float margin) const {
    return std::any_of(dangers_.begin(), dangers_.end(),
                       [&](const Danger& d) { return Flat(p, d.center) < d.radius + margin; });
}

AutoPlayer::Goal AutoPlayer::ChooseGoal(Vector3 player) {
    const SceneContext& s = *scene_;
    PlayerController* pc = s.player.get();
    auto safe = [&](Vector3 p) { return !InDanger(p, kDangerMargin); };
    // The nearest safe point that a path reaches (a token wedged against a wall is left alone).
    auto nearest = [&](const std::vector<Vector3>& points, Vector3& out) {
        order_.clear();
        for (std::size_t i = 0; i < points.size(); ++i)
            if (safe(points[i])) order_.emplace_back(Flat(player, points[i]), i);
        std::sort(order_.begin(), order_.end());
        for (const auto& [d, i] : order_) {
            bool reaches = false;
            if (world_->navigation().mesh().FindPath(player, points[i], probe_, &reaches) && reaches) {
                out = points[i];
                return true;
            }
        }
        return false;
    };

    // The flag's zone, once the last enemy has fallen.
    if (FuckingFlag* flag = s.flag.get(); flag && flag->winParent && flag->winParent->activeInHierarchy())
        return {flag->winParent->transform().position(), "flag", true};

    LearnBuildings();
    Hospital* hospital = nullptr;
    for (std::size_t i = 0; i < s.buildings.size(); ++i)
        if (auto* h = KindOf(i) == Kind::Hospital ? static_cast<Hospital*>(s.buildings[i].get()) : nullptr;
            h && h->isOpen)
            hospital = h;

    // Wounded: picked up while the hospital can take them, then delivered.
    std::vector<Vector3>& bodies = bodies_;
    bodies.clear();
    if (UnitsManager* units = UnitsManager::instance.get())
        for (const auto& a : units->alliedSoldiers)
            if (a && a->GetIsFreeDeadOnScene()) bodies.push_back(a->transform().position());
    const int carried = pc ? pc->bodies : 0;
    if (hospital && carried > 0) {
        const int room = hospital->maxSlots - static_cast<int>(hospital->sicksSoldiers.size());
        Vector3 body{0.0f};
        // Another body close by is worth the detour before the walk back.
        const bool detour = carried < 3 && nearest(bodies, body) && Flat(player, body) < 5.0f && pc->CheckCanTakeBody();
        if (detour) return {body + Vector3(0.0f, 0.0f, -0.4f), "body", true};
        if (room > 0) return {hospital->transform().position(), "hospital", true};
    }
    const int tokens = pc && pc->playerStacking ? pc->playerStacking->tokenCount : 0;
    const int maxTokens = pc && pc->playerStacking ? pc->playerStacking->maxCount : 0;
    // Spending: buy zones in their order, then the buildings that put a token to use.
    auto spendGoal = [&](int atLeast) -> Goal {
        if (tokens < atLeast) return {};
        constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::size_t buy = kNone;
        for (std::size_t i = 0; i < s.buildings.size(); ++i) {
            Building* b = s.buildings[i].get();
            if (b && ZoneShown(*b) && (buy == kNone || RankOf(i) < RankOf(buy))) buy = i;
        }
        const int hidden = HiddenSoldiers();
        int producing = 0;
        for (std::size_t i = 0; i < s.buildings.size(); ++i)
            if (Building* b = s.buildings[i].get(); b && KindOf(i) == Kind::Barracks && b->isOpen && b->isProgress)
                ++producing;
        const std::array<int, 2> positionsLeft = PositionsLeft();
        std::size_t feed = kNone;
        for (std::size_t i = 0; i < s.buildings.size(); ++i)
            if (WantsToken(i, hidden, producing, positionsLeft) && (feed == kNone || RankOf(i) < RankOf(feed)))
                feed = i;
        // A barracks that can send a soldier comes before anything but the first two purchases.
        std::size_t chosen = buy;
        if (feed != kNone && (buy == kNone || (RankOf(buy) > 1 && KindOf(feed) == Kind::Barracks))) chosen = feed;
        Building* pick = chosen == kNone ? nullptr : s.buildings[chosen].get();
        if (pick) {
            const std::size_t i = chosen;
            const std::string id = s.content && i < s.content->buildings.size() ? s.content->buildings[i].id : "?";
            return {pick->transform().position(), (pick->isOpen ? "feed:" : "buy:") + id, true};
        }
        return {};
    };
    // Rich enough to finish a purchase or fill a barracks: spend before going out again, and keep
    // at it until the tokens are gone or nothing wants them.
    if (Goal g = spendGoal(spending_ ? 1 : 8); g.valid) {
        spending_ = true;
        return g;
    }
    spending_ = false;
    if (hospital && pc && pc->CheckCanTakeBody()) {
        Vector3 body{0.0f};
        // From the base's side: the sandbags of the line stand in front of the positions.
        if (nearest(bodies, body)) return {body + Vector3(0.0f, 0.0f, -0.4f), "body", true};
    }

    // Tokens lying on the field, and the supply drop once it can be taken.
    if (tokens < maxTokens) {
        if (DropBoxTrigger* drop = s.dropBox.get(); drop && drop->spawned && drop->boxCollider &&
                                                    drop->boxCollider->enabled() && safe(drop->transform().position()))
            return {drop->transform().position(), "drop", true};
        const bool enemiesStand = UnitsManager::instance && !UnitsManager::instance->liveEnemySoldiers.empty();
        std::vector<Vector3>& field = field_;
        field.clear();
        if (ObjectPooler* pooler = ObjectPooler::Instance.get()) {
            auto it = pooler->poolDictionary.find(pooler->Token);
            if (it != pooler->poolDictionary.end()) {
                const PoolQueue& queue = it->second;
                const std::size_t n = queue.size();
                KnowSlots(knownTokens_, queue);
                for (std::size_t i = 0, slot = n ? queue.SlotOf(0) : 0; i < n;
                     ++i, slot = slot + 1 == n ? 0 : slot + 1) {
                    engine::GameObject* t = queue.AtSlot(slot);
                    if (!t || !t->activeInHierarchy()) continue;
                    const KnownCopy& parts = Known(knownTokens_, slot, t);
                    TokenTrigger* trigger = parts.trigger.get();
                    engine::BoxCollider* box = parts.box.get();
                    if (!trigger || trigger->isDeactivated || !box || !box->enabled()) continue;
                    // Not into the enemy's lines for a token while they still stand there.
                    const Vector3 at = t->transform().position();
                    if (at.z > kFarthestTokenZ && enemiesStand) continue;
                    field.push_back(at);
                }
            }
        }
        Vector3 token{0.0f};
        if (nearest(field, token)) return {token, "token", true};
    }

    if (Goal g = spendGoal(1); g.valid) return g;
    return {kWaitPoint, "wait", true};
}

const AutoPlayer::Danger* AutoPlayer::FirstDangerAhead(Vector3 player, Vector3 next) const {
    Vector2 d{next.x - player.x, next.z - player.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-4f) return nullptr;
    d /= len;
    const float reach = std::min(len, kLookAhead);
    const Danger* first = nullptr;
    float firstAlong = std::numeric_limits<float>::max();
    for (const Danger& m : dangers_) {
        // Closest approach of the marker's centre to the stretch of way ahead.
        const Vector2 c{m.center.x - player.x, m.center.z - player.z};
        const float along = std::clamp(c.x * d.x + c.y * d.y, 0.0f, reach);
        const Vector2 off = c - d * along;
        if (std::sqrt(off.x * off.x + off.y * off.y) < m.radius + 0.3f && along < firstAlong) {
            firstAlong = along;
            first = &m;
        }
    }
    return first;
}

bool AutoPlayer::Detour(Vector3 player, Vector3 next, const Danger& marker, Vector3& out) {
    Vector2 d{next.x - player.x, next.z - player.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-4f) return false;
    d /= len;
    const Vector2 side{-d.y, d.x};
    const float clear = marker.radius + kDangerMargin + 0.3f;
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (const float sign : {1.0f, -1.0f}) {
        // Beside the marker, level with its centre along the way.
        const Vector3 p = marker.center + Vector3(side.x, 0.0f, side.y) * (sign * clear);
        if (InDanger(p, 0.3f)) continue;
        bool reaches = false;
        if (!world_->navigation().mesh().FindPath(player, p, probe_, &reaches) || !reaches) continue;
        // A way round that itself runs through another marker is no way round.
        if (const Danger* other = FirstDangerAhead(player, p); other && other != &marker) continue;
        const float cost = Flat(player, p) + Flat(p, next);
        if (cost < best) best = cost, out = p, found = true;
    }
    return found;
}

Vector2 AutoPlayer::SteerStraight(Vector3 player, Vector3 point) const {
    Vector2 d{point.x - player.x, point.z - player.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-4f) return {0.0f, 0.0f};
    return AxesFor(d / len);
}

Vector2 AutoPlayer::AxesFor(Vector2 d) const {
    engine::Camera* cam = engine::Camera::main();
    Vector3 right = cam ? cam->transform().right() : engine::kRight;
    Vector3 forward = cam ? cam->transform().forward() : engine::kForward;
    // Solve h * right + v * forward = d on the ground plane.
    const float a = right.x, b = forward.x, c = right.z, e = forward.z;
    const float det = a * e - b * c;
    if (std::fabs(det) < 1e-5f) return {d.x, d.y};
    float h = (d.x * e - b * d.y) / det;
    float v = (a * d.y - c * d.x) / det;
    const float m = std::max(std::fabs(h), std::fabs(v));
    if (m > 1e-6f) h /= m, v /= m;
    return {h, v};
}

Vector2 AutoPlayer::Steer(Vector3 player, Vector3 goal, float dt) {
    replanTimer_ -= dt;
    if (Flat(goal, plannedGoal_) > 0.3f || replanTimer_ <= 0.0f || corners_.empty()) {
        plannedGoal_ = goal;
        replanTimer_ = kReplanPeriod;
        corners_.clear();
        corner_ = 1;
        if (!world_->navigation().mesh().FindPath(player, goal, corners_) || corners_.size() < 2) {
            corners_ = {player, goal};
        }
    }
    while (corner_ + 1 < corners_.size() && Flat(player, corners_[corner_]) < kCornerReach) ++corner_;
    Vector3 target = corner_ + 1 >= corners_.size() ? goal : corners_[corner_];
    if (corner_ + 1 >= corners_.size() && Flat(player, goal) < kArrive) return {0.0f, 0.0f};

    // Stuck against something: a short step to the side, then the path again.
    watchTimer_ += dt;
    if (watchTimer_ >= 1.0f) {
        if (Flat(player, watchPoint_) < 0.15f && Flat(player, goal) > 0.6f) {
            sidestepTimer_ = 0.4f;
            sidestepSign_ = -sidestepSign_;
            replanTimer_ = 0.0f;
        }
        watchPoint_ = player;
        watchTimer_ = 0.0f;
    }
    Vector2 d{target.x - player.x, target.z - player.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-4f) return {0.0f, 0.0f};
    d /= len;
    if (sidestepTimer_ > 0.0f) {
        sidestepTimer_ -= dt;
        d = Vector2(-d.y, d.x) * sidestepSign_;
    }
    return AxesFor(d);
}

void AutoPlayer::Sample(double realTime, engine::InputState& state) {
    const float dt = static_cast<float>(std::clamp(realTime - lastTime_, 0.0, 0.25));
    lastTime_ = realTime;
    state.horizontal = state.vertical = 0.0f;
    state.down.reset();
    PlayerController* pc = scene_->player.get();
    if (!pc || !pc->canControl) {
        activity_ = "none";
        corners_.clear();
        return;
    }
    const Vector3 player = pc->transform().position();
    CollectDangers();

    Vector2 axes{0.0f, 0.0f};
    if (InDanger(player, 0.5f)) {
        // Out of the nearest marker by the shortest way, away from its centre.
        const Danger* worst = nullptr;
        float depth = -1e9f;
        for (const Danger& d : dangers_)
            if (const float in = d.radius + 0.5f - Flat(player, d.center); in > depth) depth = in, worst = &d;
        Vector2 away{player.x - worst->center.x, player.z - worst->center.z};
        const float len = std::sqrt(away.x * away.x + away.y * away.y);
        away = len > 1e-3f ? away / len : Vector2(0.0f, -1.0f);
        activity_ = "danger";
        const Vector3 exit = worst->center + Vector3(away.x, 0.0f, away.y) * (worst->radius + kDangerMargin + 0.3f);
        axes = Steer(player, exit, dt);
    } else {
        const Goal goal = ChooseGoal(player);
        activity_ = goal.activity;
        // The way ahead crosses a marker: go around it on the side that is clear and shorter, and
        // wait at its edge only when neither side is (or when the goal itself lies under it).
        Vector3 next = goal.point;
        if (corner_ < corners_.size() && Flat(plannedGoal_, goal.point) < 0.3f) next = corners_[corner_];
        const Danger* blocking = activity_ == "flag" ? nullptr : FirstDangerAhead(player, next);
        if (!blocking) {
            detourTimer_ = 0.0f;
            axes = Steer(player, goal.point, dt);
        } else if (Vector3 around{0.0f}; !InDanger(goal.point, 0.3f) && Detour(player, next, *blocking, around)) {
            activity_ = "detour";
            detour_ = around;
            detourTimer_ = kDetourHold;
            replanTimer_ = 0.0f;  // the path from beside the marker is planned afresh
            axes = SteerStraight(player, around);
        } else if (detourTimer_ > 0.0f && !InDanger(detour_, kDangerMargin)) {
            // Keep to the way round chosen a moment ago rather than stopping between two sides.
            detourTimer_ -= dt;
            activity_ = "detour";
            axes = SteerStraight(player, detour_);
        } else {
            activity_ = "danger";
        }
    }
    if (thumb_) axes = thumb_->Apply(realTime, axes, activity_, !pc->soldiers.empty(), activity_ == "danger");
    state.horizontal = std::clamp(axes.x, -1.0f, 1.0f);
    state.vertical = std::clamp(axes.y, -1.0f, 1.0f);
}

}  // namespace outpost::autoplay
