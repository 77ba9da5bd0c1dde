#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine {
namespace {

// A collider covering more cells than this sits in a list that every query tests, so one large
// floor or wall does not fill hundreds of cells.
constexpr std::int64_t kMaxCellsPerCollider = 16;
// Pushes smaller than this are rounding, not contact.
constexpr float kMinPush = 1e-6f;
// Passes of push-out per body and step: enough for a body wedged in a corner of two walls.
constexpr int kPushPasses = 4;
// A trigger that can see at most this many live colliders tests them directly, without the grid.
constexpr std::size_t kFewToTest = 24;

// A collider's per-step state in one byte: its layer when in [0, 31], and whether it is live and a
// trigger. The walks of every step read these instead of each collider's record and object.
constexpr std::uint8_t kLayerBits = 0x1F, kHasLayer = 0x20, kLive = 0x40, kTrigger = 0x80;
std::uint8_t LayerState(int layer) {
    return layer >= 0 && layer < 32 ? static_cast<std::uint8_t>(kHasLayer | layer) : std::uint8_t{0};
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    ResetLayerMatrix();
    // Goes through the setter so that invCell_ is derived from the cell size in one place.
    SetSettings(settings_);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders and bodies normally leave through OnDetaching; any left forget this world.
    for (Proxy& p : proxies_)
        if (p.collider) {
            p.collider->physicsWorld_ = nullptr;
            p.collider->nextOnNode_ = nullptr;
            p.transform->colliders_ = nullptr;
            p.transform->Unwatch();
        }
    for (Rigidbody* b : bodies_)
        if (b) b->physicsWorld_ = nullptr;
}

// ---- Settings -----------------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Warning("Physics.IgnoreLayerCollision: layer " + std::to_string(a < 0 || a >= 32 ? a : b) +
                     " is outside 0 to 31; the layer matrix is unchanged");
        return;
    }
    if (ignore) {
        // Both rows are written, so LayersCollide needs to read just one: for layers 3 and 5, bit
        // 5 of row 3 and bit 3 of row 5. Contacts already collected are not filtered again.
        layerMatrix_[a] &= ~(1u << b);
        layerMatrix_[b] &= ~(1u << a);
    } else {
        layerMatrix_[a] |= 1u << b;
        layerMatrix_[b] |= 1u << a;
    }
}

void PhysicsWorld::ResetLayerMatrix() { std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), ~0u); }

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    if (!(settings.cellSize > 0.0f) || !std::isfinite(settings.cellSize)) {
        Log::Warning("PhysicsWorld: cell size must be a positive number; keeping " +
                     std::to_string(settings_.cellSize));
        return;
    }
    settings_ = settings;
    invCell_ = 1.0f / settings_.cellSize;
    gridValid_ = false;
}

// ---- Registration -------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    c->physicsWorld_ = this;
    c->proxy_ = static_cast<std::uint32_t>(proxies_.size());
    Proxy p;
    p.collider = c;
    p.transform = &c->transform();
    p.object = &c->gameObject();
    // The node tells this world when it moves from now on; until its first sync it is pending.
    c->nextOnNode_ = p.transform->colliders_;
    p.transform->colliders_ = c;
    p.transform->Watch(&moved_);
    p.live = c->isLive();
    p.trigger = c->isTrigger();
    p.inPending = true;
    p.pendingSlot = static_cast<std::uint32_t>(pending_.size());
    proxies_.push_back(p);
    state_.push_back(
        static_cast<std::uint8_t>(LayerState(p.object->layer()) | (p.live ? kLive : 0) | (p.trigger ? kTrigger : 0)));
    bounds_.emplace_back();
    marks_.push_back(0);
    pending_.push_back(c);
    // Per-step lists hold each collider at most once: sized with the collider count, they never grow
    // during play, whatever a step or a query finds.
    if (candidates_.capacity() < proxies_.size()) candidates_.reserve(2 * proxies_.size());
    if (layerMembers_.capacity() < proxies_.size()) {
        layerMembers_.reserve(2 * proxies_.size());
        liveTriggers_.reserve(2 * proxies_.size());
        proxyLayer_.reserve(2 * proxies_.size());
    }
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->physicsWorld_ != this) return;
    Proxy& p = proxies_[c->proxy_];
    if (p.inPending) pending_[p.pendingSlot] = nullptr;
    Transform& node = *p.transform;
    for (Collider** link = &node.colliders_; *link; link = &(*link)->nextOnNode_)
        if (*link == c) {
            *link = c->nextOnNode_;
            break;
        }
    c->nextOnNode_ = nullptr;
    if (!node.colliders_) node.Unwatch();
    p = Proxy{};
    state_[c->proxy_] = 0;
    ++removed_;
    c->physicsWorld_ = nullptr;
}

void PhysicsWorld::OnColliderStateChanged(Collider* c) {
    Proxy& p = proxies_[c->proxy_];
    p.trigger = c->isTrigger();
    const bool live = c->isLive();
    std::uint8_t& state = state_[c->proxy_];
    state =
        static_cast<std::uint8_t>((state & (kLayerBits | kHasLayer)) | (live ? kLive : 0) | (p.trigger ? kTrigger : 0));
    if (live == p.live) return;
    p.live = live;
    // Not in the grid (or at an old place): it joins the tested list at the next sync.
    if (live && !p.inPending) {
        p.inPending = true;
        p.pendingSlot = static_cast<std::uint32_t>(pending_.size());
        pending_.push_back(c);
    }
}

void PhysicsWorld::OnLayerChanged(Transform& node) {
    for (Collider* c = node.colliders_; c; c = c->nextOnNode_) {
        PhysicsWorld* world = c->physicsWorld_;
        if (!world) continue;
        std::uint8_t& state = world->state_[c->proxy_];
        state = static_cast<std::uint8_t>((state & (kLive | kTrigger)) | LayerState(c->gameObject().layer()));
    }
}

void PhysicsWorld::Register(Rigidbody* b) {
    b->physicsWorld_ = this;
    b->slot_ = static_cast<std::uint32_t>(bodies_.size());
    bodies_.push_back(b);
    ++bodyEpoch_;  // every collider looks up its body again at the next sync
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    if (b->physicsWorld_ != this) return;
    bodies_[b->slot_] = nullptr;
    ++removedBodies_;
    ++bodyEpoch_;
    b->physicsWorld_ = nullptr;
}

// ---- Keeping the cache current -------------------------------------------------------------------

bool PhysicsWorld::IsStale(const Proxy& p) const {
    if (p.shapeAt == 0 || p.bodyEpoch != bodyEpoch_) return true;
    return p.transform->worldChangeStamp() > p.shapeAt;
}

void PhysicsWorld::Refresh(std::uint32_t i) {
    Proxy& p = proxies_[i];
    p.collider->BuildWorldShape(p.shape);
    p.params = p.collider->params();
    bounds_[i] = physics::BoundsOf(p.shape);
    p.shapeAt = Transform::changeClock();
    const std::uint64_t hierarchy = Transform::hierarchyClock();
    // The lookup climbs the hierarchy, so a plain move reuses the cached body. It is repeated when
    // the hierarchy clock or the set of bodies has changed, and skipped when no bodies are left.
    if (p.bodyEpoch != bodyEpoch_ || p.bodyAt != hierarchy) {
        p.body = bodies_.size() > removedBodies_ ? p.collider->attachedRigidbody() : nullptr;
        p.bodyAt = hierarchy;
        p.bodyEpoch = bodyEpoch_;
    }
}

void PhysicsWorld::AddLoose(std::uint32_t i) {
    // An invalid grid will be rebuilt from all live proxies, so there is nothing to list.
    if (!gridValid_) return;
    Proxy& p = proxies_[i];
    if (p.inLoose) return;
    p.inLoose = true;
    loose_.push_back(i);
}

void PhysicsWorld::Compact() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < proxies_.size(); ++r) {
        if (!proxies_[r].collider) continue;
        if (w != r) {
            proxies_[w] = proxies_[r];
            bounds_[w] = bounds_[r];
            state_[w] = state_[r];
        }
        proxies_[w].collider->proxy_ = static_cast<std::uint32_t>(w);
        proxies_[w].inLoose = false;
        ++w;
    }
    proxies_.resize(w);
    bounds_.resize(w);
    state_.resize(w);
    marks_.resize(w);
    removed_ = 0;
    loose_.clear();
    gridValid_ = false;
}

void PhysicsWorld::Sync(bool checkParams) {
    if (removed_ > 0) Compact();
    for (Collider* c : pending_) {
        if (!c) continue;
        const std::uint32_t i = c->proxy_;
        Proxy& p = proxies_[i];
        p.inPending = false;
        if (!p.live) continue;
        if (IsStale(p)) Refresh(i);
        AddLoose(i);
    }
    pending_.clear();
    // A body added or taken away changes which body a collider belongs to: a rare, whole look.
    if (syncedBodyEpoch_ != bodyEpoch_) SyncAll();
    else SyncMoved();
    // Shape fields count their edits: the shapes are compared only at a step after some edit.
    if (checkParams && checkedShapeEdits_ != ShapeEdits::count) {
        SyncParams();
        checkedShapeEdits_ = ShapeEdits::count;
    }
    if (!gridValid_ || loose_.size() > 8 + proxies_.size() / 64) RebuildGrid();
}

void PhysicsWorld::SyncMoved() {
    for (Transform* node : moved_.nodes) {
        if (!node) continue;
        node->TakenFromLog();
        for (Collider* c = node->colliders_; c; c = c->nextOnNode_) {
            const std::uint32_t i = c->proxy_;
            Proxy& p = proxies_[i];
            if (!p.live || !IsStale(p)) continue;
            Refresh(i);
            AddLoose(i);
        }
    }
    moved_.nodes.clear();
}

void PhysicsWorld::SyncParams() {
    for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        if (!p.live || p.collider->params() == p.params) continue;
        Refresh(i);
        AddLoose(i);
    }
}

void PhysicsWorld::SyncAll() {
    // Every node is looked at here, so the ones reported are done too.
    for (Transform* node : moved_.nodes)
        if (node) node->TakenFromLog();
    moved_.nodes.clear();
    for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        if (!p.live) continue;
        if (IsStale(p)) {
            Refresh(i);
            AddLoose(i);
        }
    }
    syncedBodyEpoch_ = bodyEpoch_;
}

// ---- Grid ---------------------------------------------------------------------------------------

bool PhysicsWorld::RangeOf(const physics::Aabb& b, CellRange& r) const {
    // Floor, not truncation, keeps cells equally wide across zero: at cell size 4, x from -1 to 5
    // gives cells -1 to 1.
    const float x0 = std::floor(b.min.x * invCell_), x1 = std::floor(b.max.x * invCell_);
    const float z0 = std::floor(b.min.z * invCell_), z1 = std::floor(b.max.z * invCell_);
    constexpr float kLimit = 1e9f;
    // Also false for NaN: such a collider goes to the always-tested list, where it matches nothing.
    if (!(x0 >= -kLimit && x1 <= kLimit && z0 >= -kLimit && z1 <= kLimit && x0 <= x1 && z0 <= z1)) return false;
    r = {static_cast<int>(x0), static_cast<int>(z0), static_cast<int>(x1), static_cast<int>(z1)};
    return true;
}

// Different cells may share a bucket, which costs extra bounds tests but loses no collider.
// Masking works because the bucket count is a power of two.
std::uint32_t PhysicsWorld::Bucket(int x, int z) const {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(z) * 0x85EBCA77u;
    h ^= h >> 15;
    return h & bucketMask_;
}

void PhysicsWorld::RebuildGrid() {
    for (std::uint32_t i : loose_) proxies_[i].inLoose = false;
    loose_.clear();
    large_.clear();
    const std::size_t n = proxies_.size();
    ranges_.resize(n);
    std::size_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ranges_[i] = CellRange{};
        if (!proxies_[i].live) continue;
        CellRange r;
        if (!RangeOf(bounds_[i], r) ||
            std::int64_t(r.x1 - std::int64_t(r.x0) + 1) * (r.z1 - std::int64_t(r.z0) + 1) > kMaxCellsPerCollider) {
            large_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        ranges_[i] = r;
        total += static_cast<std::size_t>(r.x1 - r.x0 + 1) * static_cast<std::size_t>(r.z1 - r.z0 + 1);
    }
    auto bucketsFor = [](std::size_t cells) {
        std::size_t b = 64;
        while (b < cells * 2) b *= 2;
        return b;
    };
    const std::size_t buckets = bucketsFor(total);
    bucketMask_ = static_cast<std::uint32_t>(buckets - 1);
    // The cells covered rise and fall as colliders switch on and off (a fallen soldier's pick-up
    // volume): room is kept for every collider covering the four cells a small one can touch, so a
    // new high does not cost an allocation in the middle of a battle.
    const std::size_t room = std::max(total, 4 * n);
    if (bucketStart_.capacity() < buckets + 1) bucketStart_.reserve(bucketsFor(room) + 1);
    if (entries_.capacity() < total) entries_.reserve(room);
    bucketStart_.assign(buckets + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const CellRange& r = ranges_[i];
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z) ++bucketStart_[Bucket(x, z)];
    }
    // Ends of the buckets, then filled backwards so each bucket lists its proxies in creation order.
    std::uint32_t sum = 0;
    for (std::size_t h = 0; h < buckets; ++h) {
        sum += bucketStart_[h];
        bucketStart_[h] = sum;
    }
    bucketStart_[buckets] = sum;
    entries_.resize(total);
    for (std::size_t i = n; i-- > 0;) {
        const CellRange& r = ranges_[i];
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z) entries_[--bucketStart_[Bucket(x, z)]] = static_cast<std::uint32_t>(i);
    }
    gridValid_ = true;
}

void PhysicsWorld::Gather(const physics::Aabb& b) {
    candidates_.clear();
    // A new number voids the old marks without clearing them. When the counter wraps to 0 they
    // must be cleared, or marks from long ago would match again and hide colliders.
    if (++gatherId_ == 0) {
        std::fill(marks_.begin(), marks_.end(), 0u);
        gatherId_ = 1;
    }
    const std::uint32_t id = gatherId_;
    auto consider = [&](std::uint32_t e) {
        // A proxy can turn up in several cells, in shared buckets and in loose_ besides its old
        // grid place.
        if (marks_[e] == id) return;
        marks_[e] = id;
        if (proxies_[e].live && bounds_[e].Overlaps(b)) candidates_.push_back(e);
    };
    CellRange r;
    const std::size_t n = proxies_.size();
    // Testing all bounds takes over when the box spans more cells than a quarter of the proxies,
    // with a floor of 16: for 400 proxies the grid serves up to 100 cells. That path walks by
    // index and needs no marks or sorting.
    const bool brute = !gridValid_ || !RangeOf(b, r) ||
                       std::int64_t(r.x1 - std::int64_t(r.x0) + 1) * (r.z1 - std::int64_t(r.z0) + 1) >
                           std::max<std::int64_t>(16, static_cast<std::int64_t>(n / 4));
    if (brute) {
        for (std::uint32_t i = 0; i < n; ++i)
            if (proxies_[i].live && bounds_[i].Overlaps(b)) candidates_.push_back(i);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) {
            const std::uint32_t h = Bucket(x, z);
            for (std::uint32_t k = bucketStart_[h], end = bucketStart_[h + 1]; k < end; ++k) consider(entries_[k]);
        }
    for (std::uint32_t e : large_) consider(e);
    for (std::uint32_t e : loose_) consider(e);
    // Cells were visited in spatial order; sorting by index restores creation order, on which
    // result order and ties depend.
    std::sort(candidates_.begin(), candidates_.end());
}

// ---- Step ---------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    contacts_.clear();
    Sync(true);
    MoveBodies(dt);
    // The bodies have moved, so their colliders need new shapes before the trigger tests.
    Sync(false);
    CollectTriggerContacts();
}

void PhysicsWorld::MoveBodies(float dt) {
    if (removedBodies_ > 0) {
        std::size_t w = 0;
        for (Rigidbody* b : bodies_)
            if (b) {
                b->slot_ = static_cast<std::uint32_t>(w);
                bodies_[w++] = b;
            }
        bodies_.resize(w);
        removedBodies_ = 0;
    }
    if (bodies_.empty()) return;
    // Each body's own solid colliders, grouped by body, in creation order within a body.
    ownShapes_.clear();
    for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
        if ((state_[i] & (kLive | kTrigger)) != kLive) continue;
        const Proxy& p = proxies_[i];
        if (p.body) ownShapes_.push_back(std::uint64_t(p.body->slot_) << 32 | i);
    }
    std::sort(ownShapes_.begin(), ownShapes_.end());
    std::size_t k = 0;
    for (std::uint32_t slot = 0; slot < bodies_.size(); ++slot) {
        Rigidbody& b = *bodies_[slot];
        const std::size_t first = k;
        while (k < ownShapes_.size() && (ownShapes_[k] >> 32) == slot) ++k;
        if (!b.gameObject().activeInHierarchy()) continue;
        Transform& t = b.transform();
        const Vector3 start = t.position();
        Vector3 pos = start;
        bool moved = false;
        if (b.pendingMove_) {
            pos = *b.pendingMove_;
            b.pendingMove_.reset();
            moved = true;
        }
        if (!b.isKinematic) {
            Vector3 v = b.velocity + b.accumulatedAcceleration_ * dt;
            b.accumulatedAcceleration_ = Vector3(0.0f);
            if (b.drag > 0.0f) v *= 1.0f / (1.0f + b.drag * dt);
            if (b.freezeY) v.y = 0.0f;
            if (!moved) pos += v * dt;
            moving_.clear();
            const Vector3 offset = pos - start;
            for (std::size_t m = first; m < k; ++m) {
                moving_.push_back(proxies_[ownShapes_[m] & 0xFFFFFFFFu].shape);
                moving_.back().Translate(offset);
            }
            for (int pass = 0; pass < kPushPasses; ++pass) {
                bool pushed = false;
                for (std::size_t m = 0; m < moving_.size(); ++m) {
                    const int ownLayer = proxies_[ownShapes_[first + m] & 0xFFFFFFFFu].object->layer();
                    Gather(physics::BoundsOf(moving_[m]));
                    for (std::uint32_t c : candidates_) {
                        const Proxy& wall = proxies_[c];
                        if (wall.trigger || wall.body || !LayersCollide(ownLayer, wall.object->layer())) continue;
                        Vector3 normal;
                        float depth;
                        if (!physics::Penetration(moving_[m], wall.shape, b.freezeY, normal, depth) ||
                            depth <= kMinPush)
                            continue;
                        const Vector3 push = normal * depth;
                        pos += push;
                        for (physics::WorldShape& s : moving_) s.Translate(push);
                        // Slide: keep only the part of the velocity along the surface.
                        const float into = glm::dot(v, normal);
                        if (into < 0.0f) v -= normal * into;
                        pushed = true;
                    }
                }
                if (!pushed) break;
            }
            b.velocity = v;
        }
        if (pos != start) t.setPosition(pos);
    }
}

void PhysicsWorld::CollectTriggerContacts() {
    // Most triggers (pickups, zones) see one or two sparsely filled layers (the player's): for them,
    // testing the few live colliders of those layers beats a grid search. One walk over the
    // colliders counts the layers, finds the live triggers and lists, in creation order, the live
    // colliders of the layers such triggers read at the last step; only when a trigger now reads
    // another layer is a second walk made to list those.
    constexpr std::uint8_t kNoLayer = 0xFF;
    std::fill(std::begin(layerCount_), std::end(layerCount_), 0u);
    liveTriggers_.clear();
    layerMembers_.clear();
    proxyLayer_.resize(proxies_.size());
    const std::uint32_t guessed = listedLayers_;
    for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
        const std::uint8_t state = state_[i];
        std::uint8_t noted = kNoLayer;
        if (state & kLive) {
            if (state & kTrigger) liveTriggers_.push_back(i);
            if (state & kHasLayer) {
                noted = state & kLayerBits;
                ++layerCount_[noted];
                if ((guessed >> noted) & 1u) layerMembers_.push_back(i);
            }
        }
        proxyLayer_[i] = noted;
    }
    if (liveTriggers_.empty()) return;
    auto seenBy = [this](int layer) {
        std::size_t seen = 0;
        for (std::uint32_t m = layerMatrix_[layer], l = 0; m; m >>= 1, ++l)
            if (m & 1u) seen += layerCount_[l];
        return seen;
    };
    std::uint32_t listed = 0;  // layers whose colliders some trigger tests one by one
    for (std::uint32_t i : liveTriggers_)
        if (const std::uint8_t layer = proxyLayer_[i]; layer != kNoLayer && seenBy(layer) <= kFewToTest)
            listed |= layerMatrix_[layer];
    if (listed & ~guessed) {
        layerMembers_.clear();
        for (std::uint32_t i = 0; i < proxies_.size(); ++i)
            if (const std::uint8_t layer = proxyLayer_[i]; layer != kNoLayer && ((listed >> layer) & 1u))
                layerMembers_.push_back(i);
    }
    listedLayers_ = listed;
    for (std::uint32_t i : liveTriggers_) {
        const Proxy& trig = proxies_[i];
        const int layer = proxyLayer_[i] == kNoLayer ? -1 : proxyLayer_[i];
        if (layer >= 0 && seenBy(layer) <= kFewToTest) {
            // Every layer this trigger sees is listed, in creation order.
            candidates_.clear();
            const physics::Aabb& box = bounds_[i];
            const std::uint32_t sees = layerMatrix_[layer];
            for (std::uint32_t j : layerMembers_)
                if (((sees >> proxyLayer_[j]) & 1u) && bounds_[j].Overlaps(box)) candidates_.push_back(j);
        } else {
            Gather(bounds_[i]);
        }
        for (std::uint32_t j : candidates_) {
            const Proxy& other = proxies_[j];
            if (other.object == trig.object || !LayersCollide(layer, other.object->layer())) continue;
            if (!physics::Overlap(trig.shape, other.shape)) continue;
            contacts_.push_back({trig.collider, other.collider, trig.collider->handle(), other.collider->handle()});
        }
    }
}

void PhysicsWorld::DeliverTriggerStays() {
    for (std::size_t k = 0; k < contacts_.size(); ++k) {
        // A copy, so it does not refer into contacts_ while callbacks run.
        const Contact c = contacts_[k];
        auto stillTouching = [&c] {
            // The handles come first, because the pointers may be followed only while both
            // colliders still exist.
            return Object::IsLive(c.triggerHandle) && Object::IsLive(c.otherHandle) && c.trigger->isLive() &&
                   c.other->isLive();
        };
        if (!stillTouching()) continue;
        GameObject& object = c.trigger->gameObject();
        const auto& components = object.components();
        // By index: a callback may add components (they are not started yet, so they are skipped).
        for (std::size_t i = 0; i < components.size(); ++i) {
            auto* behaviour = components[i]->AsBehaviour();
            if (!behaviour || !behaviour->started() || !behaviour->isActiveAndEnabled()) continue;
            behaviour->OnTriggerStay(*c.other);
            // Ends this contact alone; the remaining behaviours are not told of it, and delivery
            // goes on with the next.
            if (!stillTouching()) break;
        }
    }
}

// ---- Queries ------------------------------------------------------------------------------------

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, Collider** results, int capacity, int layerMask) {
    // The negated test also refuses a NaN radius; zero is allowed and tests a point.
    if (!results || capacity <= 0 || !(radius >= 0.0f)) return 0;
    // Picks up moves made since the last step. A field edit without a move waits for Step, which
    // compares the fields.
    Sync(false);
    physics::WorldShape q;
    q.kind = physics::Kind::Sphere;
    q.center = q.p0 = q.p1 = center;
    q.radius = radius;
    Gather(physics::BoundsOf(q));
    const auto mask = static_cast<std::uint32_t>(layerMask);
    int count = 0;
    for (std::uint32_t j : candidates_) {
        const Proxy& p = proxies_[j];
        if (p.trigger && !queriesHitTriggers_) continue;
        const int layer = p.object->layer();
        // The range test comes before the shift, which is undefined for a count outside 0 to 31. A
        // mask of 5 admits layers 0 and 2.
        if (layer < 0 || layer >= 32 || !((mask >> layer) & 1u)) continue;
        if (!physics::Overlap(q, p.shape)) continue;
        results[count++] = p.collider;
        // When the buffer is full, the colliders created first are the ones it holds.
        if (count == capacity) break;
    }
    return count;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hit) {
    const float len = glm::length(direction);
    // Refuses zero, NaN and infinite directions before the division, which makes dir unit length
    // so that t is a distance in world units.
    if (!(len > 1e-12f) || !(maxDistance >= 0.0f) || !std::isfinite(len)) return false;
    const Vector3 dir = direction / len;
    Sync(false);
    physics::Aabb box;
    if (std::isfinite(maxDistance)) {
        const Vector3 end = origin + dir * maxDistance;
        box = {glm::min(origin, end), glm::max(origin, end)};
    } else {
        // Unbounded: every collider is a candidate (the non-finite box makes the gather test all).
        box = {Vector3(-INFINITY), Vector3(INFINITY)};
    }
    Gather(box);
    const auto mask = static_cast<std::uint32_t>(layerMask);
    float best = maxDistance;
    const Proxy* found = nullptr;
    for (std::uint32_t j : candidates_) {
        const Proxy& p = proxies_[j];
        if (p.trigger && !queriesHitTriggers_) continue;
        const int layer = p.object->layer();
        if (layer < 0 || layer >= 32 || !((mask >> layer) & 1u)) continue;
        float t;
        if (!physics::RayCast(p.shape, origin, dir, best, t)) continue;
        // best shrinks with each nearer hit and limits the following tests. The strict comparison
        // keeps the earlier candidate on a tie, while the test of found admits a first hit exactly
        // at maxDistance.
        if (!found || t < best) {
            best = t;
            found = &p;
        }
    }
    if (!found) return false;
    if (hit) {
        hit->collider = found->collider;
        hit->distance = best;
        hit->point = origin + dir * best;
    }
    return true;
}

}  // namespace engine
