// The physics layer: trigger stays at every physics step, the layer matrix, overlap and ray
// queries, and rigid bodies moving, clamped, teleported and sliding along walls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shapes.h"
#include "platform/world.h"

using namespace engine;

namespace {

// These numbers serve both as an object's layer and as bit positions in query masks such as 1 <<
// kTokenLayer, so they must stay distinct and within 0 to 31.
constexpr int kPlayerLayer = 6;
constexpr int kObstacleLayer = 9;
constexpr int kSoldierLayer = 10;
constexpr int kTokenLayer = 11;
constexpr int kZoneLayer = 12;

// Writes "trigger:other" for every stay it is told of.
struct StayRecorder : Behaviour {
    // Not owned and may be null, in which case stays are counted but not written down. Several
    // recorders can share one vector, which is how a test sees the order of delivery between
    // triggers.
    std::vector<std::string>* trace = nullptr;
    int count = 0;
    void OnTriggerStay(Collider& other) override {
        ++count;
        if (trace) trace->push_back(gameObject().name() + ":" + other.gameObject().name());
    }
};

// The test framework builds a new fixture for each test, so layer matrix edits made in one test
// die with its world and do not reach the next.
struct PhysicsTest : ::testing::Test {
    World world;

    GameObject* Object(const std::string& name, Vector3 position, int layer = 0, Transform* parent = nullptr) {
        GameObject* o = world.CreateGameObject(name, parent);
        // The position is set after parenting and is a world position, so a child is placed by
        // where it ends up and not by its offset. The "child" sphere at (1, 0, 0) would keep that
        // place wherever its parent stood at the time.
        o->transform().setPosition(position);
        o->setLayer(layer);
        return o;
    }
    SphereCollider* Sphere(const std::string& name, Vector3 position, float radius, int layer, bool trigger = false,
                           Transform* parent = nullptr) {
        auto* c = Object(name, position, layer, parent)->AddComponent<SphereCollider>();
        // The radius is in the object's own units; the scale of its parents applies on top, as
        // sphere "f" in the overlap scene shows.
        c->radius = radius;
        c->setIsTrigger(trigger);
        return c;
    }
    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, int layer, bool trigger = false) {
        auto* c = Object(name, position, layer)->AddComponent<BoxCollider>();
        c->size = size;
        c->setIsTrigger(trigger);
        return c;
    }
    // Names of what a sphere query finds, in the order reported.
    std::vector<std::string> Overlap(Vector3 center, float radius, int mask = ~0, int capacity = 16) {
        // A capacity of 0 gives an empty buffer, and the query is then expected to report 0
        // without writing anything. The returned count, not the buffer's size, says how many
        // entries are filled.
        std::vector<Collider*> buffer(capacity);
        int n = Physics::OverlapSphereNonAlloc(center, radius, buffer.data(), capacity, mask);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back(buffer[i]->gameObject().name());
        return names;
    }
    // Runs one physics step by hand, outside the frame loop. Bodies move first and stays are
    // delivered after, so a trigger hears of a body where the step left it. No frame passes here,
    // so behaviours are not started and destroyed objects are not flushed; tests that expect stays
    // call StepFrames(1) beforehand.
    void PhysicsStep() {
        world.physics().Step(0.02f);
        world.physics().DeliverTriggerStays();
    }
};

using Names = std::vector<std::string>;

}  // namespace

// ---- Triggers -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, ATriggerReportsAStayingColliderAtEveryPhysicsStep) {
    auto* zone = Box("zone", Vector3(0, 0, 0), Vector3(4, 2, 4), kZoneLayer, true);
    auto* counter = zone->gameObject().AddComponent<StayRecorder>();
    Sphere("player", Vector3(0.5f, 0, 0), 0.5f, kPlayerLayer);
    // One second of 1/60 s frames holds 50 physics steps of 0.02 s: a contact tick every step.
    world.StepFrames(60);
    EXPECT_EQ(counter->count, 50);
    world.StepFrames(60);
    // The running total must be exactly 100: a clock that dropped the remainder between frames and
    // steps would lose ticks in the second second.
    EXPECT_EQ(counter->count, 100);
}

TEST_F(PhysicsTest, ASwitchedOffTriggerReportsNothingUntilSwitchedOnAgain) {
    auto* zone = Box("zone", Vector3(0, 0, 0), Vector3(4, 2, 4), kZoneLayer, true);
    auto* counter = zone->gameObject().AddComponent<StayRecorder>();
    Sphere("player", Vector3(0, 0, 0), 0.5f, kPlayerLayer);
    zone->setEnabled(false);
    world.StepFrames(60);
    // The sphere sits inside the zone the whole time, so the zero comes from the switch and not
    // from a missing contact.
    EXPECT_EQ(counter->count, 0);
    zone->setEnabled(true);
    world.StepFrames(60);
    // Exactly the steps of the second in which the zone was on: those that passed while it was off
    // are not made up for.
    EXPECT_EQ(counter->count, 50);
    // Off and on again with no frame between, so the collider has to leave and rejoin the physics
    // world at once. The count is reset to measure the next second alone.
    zone->gameObject().SetActive(false);
    zone->gameObject().SetActive(true);
    counter->count = 0;
    world.StepFrames(60);
    EXPECT_EQ(counter->count, 50) << "reactivation restores the trigger";
}

TEST_F(PhysicsTest, ATriggerSeesTriggersAndSolidsButNotItsOwnObjectOrWhatLeft) {
    Names trace;
    auto* zone = Box("zone", Vector3(0, 0, 0), Vector3(4, 2, 4), kZoneLayer, true);
    zone->gameObject().AddComponent<StayRecorder>()->trace = &trace;
    zone->gameObject().AddComponent<SphereCollider>();  // same object: never reported
    // A child is another object, so it is reported, unlike the zone's second collider just above.
    Sphere("child", Vector3(1, 0, 0), 0.2f, 0, false, &zone->transform());
    Sphere("pickup", Vector3(-1, 0, 0), 0.2f, kTokenLayer, true);
    auto* walker = Sphere("walker", Vector3(0, 0, 1), 0.2f, kPlayerLayer);
    // Starts the recorder. A single frame of 1/60 s is shorter than the 0.02 s physics step, so
    // the trace is still empty when the step below is made by hand.
    world.StepFrames(1);
    PhysicsStep();
    EXPECT_EQ(trace, (Names{"zone:child", "zone:pickup", "zone:walker"}));
    // The zone's face is at z = 2 and the walker's radius is 0.2, so its nearest point is at 2.3 -
    // 0.2 = 2.1.
    walker->transform().setPosition(Vector3(0, 0, 2.3f));  // 0.1 beyond the face
    trace.clear();
    PhysicsStep();
    EXPECT_EQ(trace, (Names{"zone:child", "zone:pickup"}));
}

TEST_F(PhysicsTest, ContactsComeTriggersInCreationOrderThenOthersInCreationOrder) {
    Names trace;
    // Made in an interleaved order and placed so that space order differs from creation order.
    Sphere("p1", Vector3(3, 0, 0), 0.3f, kPlayerLayer);
    // Spans x from -2 to 6, which takes in the three small spheres and t2, while t2 reaches from x
    // = -0.5 to 3.5 and takes in the same three and t1. Both triggers therefore have full lists to
    // put in order.
    auto* t1 = Box("t1", Vector3(2, 0, 0), Vector3(8, 2, 2), kZoneLayer, true);
    Sphere("p2", Vector3(0, 0, 0), 0.3f, kPlayerLayer);
    auto* t2 = Sphere("t2", Vector3(1.5f, 0, 0), 2.0f, kZoneLayer, true);
    Sphere("p3", Vector3(1, 0, 0), 0.3f, kPlayerLayer);
    t1->gameObject().AddComponent<StayRecorder>()->trace = &trace;
    t2->gameObject().AddComponent<StayRecorder>()->trace = &trace;
    world.StepFrames(1);
    PhysicsStep();
    // Along x the small spheres stand p2, p3, p1, so a list in space order would fail here. Within
    // t1's stays, t2 comes between p2 and p3 because it was created between them; being a trigger
    // gives it no place of its own among the others.
    EXPECT_EQ(trace, (Names{"t1:p1", "t1:p2", "t1:t2", "t1:p3", "t2:p1", "t2:t1", "t2:p2", "t2:p3"}));
}

TEST_F(PhysicsTest, OnlyStartedActiveAndEnabledBehavioursHearOfAStay) {
    auto* zone = Box("zone", Vector3(0, 0, 0), Vector3(4, 2, 4), kZoneLayer, true);
    auto* on = zone->gameObject().AddComponent<StayRecorder>();
    auto* off = zone->gameObject().AddComponent<StayRecorder>();
    off->setEnabled(false);
    Sphere("player", Vector3(0, 0, 0), 0.5f, kPlayerLayer);
    // The contact is already there at this point, so a count of 0 shows that delivery depends on
    // the behaviour having started.
    PhysicsStep();  // before the first frame: nobody has started yet
    EXPECT_EQ(on->count, 0);
    world.StepFrames(1);
    PhysicsStep();
    EXPECT_EQ(on->count, 1);
    // Both recorders hang on the same object and share its contact, so the enabled flag is checked
    // per behaviour and not per object.
    EXPECT_EQ(off->count, 0);
}

namespace {

// What the first stay does to one side of the contact. Disabling acts on the collider,
// deactivating on its object, and both take effect at once; destroying waits for the end of the
// frame.
enum class Reaction { DisableOther, DeactivateOther, DestroyOther, DisableSelf, DeactivateSelf };

// Records like its base and then acts a single time. Later stays are still recorded, which is what
// shows whether the rest of the delivery respected the change.
struct ReactingRecorder : StayRecorder {
    Reaction reaction = Reaction::DisableOther;
    // The trigger's own collider, not owned. It must be set before a DisableSelf reaction, which
    // dereferences it.
    Collider* self = nullptr;
    bool done = false;
    void OnTriggerStay(Collider& other) override {
        // Recording comes first, so the stay that sets off the reaction is itself in the trace.
        StayRecorder::OnTriggerStay(other);
        if (done) return;
        // Set for good: without it t1 would also switch off q at its next stay, and the expected
        // "t1:q" in later steps would vanish.
        done = true;
        switch (reaction) {
            case Reaction::DisableOther:
                other.setEnabled(false);
                break;
            case Reaction::DeactivateOther:
                other.gameObject().SetActive(false);
                break;
            case Reaction::DestroyOther:
                Destroy(&other.gameObject());
                break;
            case Reaction::DisableSelf:
                self->setEnabled(false);
                break;
            case Reaction::DeactivateSelf:
                gameObject().SetActive(false);
                break;
        }
    }
};

struct DeliveryCase {
    const char* name;
    Reaction reaction;
    // The trace of the very delivery in which the reaction happens.
    Names firstDelivery;
    Names afterTheFrame;  // a later step, once the frame's destruction has been flushed
};

struct DeliveryTest : PhysicsTest, ::testing::WithParamInterface<DeliveryCase> {};

}  // namespace

// The first stay that t1 hears of makes it act; the rest of the same delivery must follow suit.
TEST_P(DeliveryTest, ACallbackThatSwitchesThingsOffIsHonouredForTheRestOfTheDelivery) {
    const DeliveryCase& c = GetParam();
    Names trace;
    auto* t1 = Box("t1", Vector3(0, 0, 0), Vector3(4, 2, 4), kZoneLayer, true);
    auto* t2 = Box("t2", Vector3(0, 0, 0), Vector3(4, 2, 4), kZoneLayer, true);
    // Component and trace belong to t1, which was created before t2 and so is delivered first.
    // That order lets t1's reaction affect what t2 hears in the same delivery.
    auto* reacting = t1->gameObject().AddComponent<ReactingRecorder>();
    reacting->reaction = c.reaction;
    reacting->self = t1;
    reacting->trace = &trace;
    t2->gameObject().AddComponent<StayRecorder>()->trace = &trace;
    // The two zones lie on top of each other and would report one another. Switching off their
    // layer against itself leaves p and q as the contacts to follow.
    Physics::IgnoreLayerCollision(kZoneLayer, kZoneLayer);
    Sphere("p", Vector3(0, 0, 0), 0.5f, kPlayerLayer);
    Sphere("q", Vector3(1, 0, 0), 0.5f, kPlayerLayer);
    world.StepFrames(1);  // starts the behaviours; no physics step in the first 1/60 s
    PhysicsStep();
    EXPECT_EQ(trace, c.firstDelivery);
    // These frames flush the destruction and also run physics steps of their own, which write to
    // the trace. It is cleared after them and not before, so that the last check sees a single
    // step.
    world.StepFrames(3);
    trace.clear();
    PhysicsStep();
    EXPECT_EQ(trace, c.afterTheFrame);
}

// Undisturbed, a delivery reads t1:p, t1:q, t2:p, t2:q. Disabling p during t1:p removes t2:p,
// though that contact was found in the same step; disabling t1 removes t1:q and leaves t2's stays
// alone. The names at the end label the cases and must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Reactions, DeliveryTest,
    ::testing::Values(
        DeliveryCase{"DisableOther", Reaction::DisableOther, {"t1:p", "t1:q", "t2:q"}, {"t1:q", "t2:q"}},
        DeliveryCase{"DeactivateOther", Reaction::DeactivateOther, {"t1:p", "t1:q", "t2:q"}, {"t1:q", "t2:q"}},
        // Destruction waits for the end of the frame: until then the object exists and is reported.
        DeliveryCase{"DestroyOther", Reaction::DestroyOther, {"t1:p", "t1:q", "t2:p", "t2:q"}, {"t1:q", "t2:q"}},
        DeliveryCase{"DisableSelf", Reaction::DisableSelf, {"t1:p", "t2:p", "t2:q"}, {"t2:p", "t2:q"}},
        DeliveryCase{"DeactivateSelf", Reaction::DeactivateSelf, {"t1:p", "t2:p", "t2:q"}, {"t2:p", "t2:q"}}),
    [](const auto& c) { return std::string(c.param.name); });

namespace {
struct LayerCase {
    int triggerLayer;
    int otherLayer;
    int ignoreA, ignoreB;  // pair switched off in the matrix, or -1
    bool reported;
};
struct LayerMatrixTest : PhysicsTest, ::testing::WithParamInterface<LayerCase> {};
}  // namespace

TEST_P(LayerMatrixTest, ATriggerHearsOnlyOfLayersTheMatrixLetsItSee) {
    const LayerCase& c = GetParam();
    // The matrix is changed before the colliders exist, so they enter a world in which the pair is
    // already off.
    if (c.ignoreA >= 0) Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
    auto* zone = Box("zone", Vector3(0, 0, 0), Vector3(2, 2, 2), c.triggerLayer, true);
    auto* counter = zone->gameObject().AddComponent<StayRecorder>();
    Sphere("other", Vector3(0, 0, 0), 0.5f, c.otherLayer);
    world.StepFrames(6);  // 0.1 s: 5 steps
    // All or nothing: a single stray stay in five steps fails an ignored pair, just as a missed
    // one fails a permitted pair.
    EXPECT_EQ(counter->count, c.reported ? 5 : 0);
}

// The second and third cases give the same pair in both orders, since the matrix is symmetric. The
// fourth ignores a pair the scene does not use, so the contact must survive. The fifth is a layer
// against itself, and the last takes the two ends of the range, 0 and 31, where a wrong shift or
// bound would show.
INSTANTIATE_TEST_SUITE_P(Pairs, LayerMatrixTest,
                         ::testing::Values(LayerCase{kZoneLayer, kPlayerLayer, -1, -1, true},
                                           LayerCase{kZoneLayer, kPlayerLayer, kZoneLayer, kPlayerLayer, false},
                                           LayerCase{kZoneLayer, kPlayerLayer, kPlayerLayer, kZoneLayer, false},
                                           LayerCase{kZoneLayer, kSoldierLayer, kZoneLayer, kPlayerLayer, true},
                                           LayerCase{kZoneLayer, kZoneLayer, kZoneLayer, kZoneLayer, false},
                                           LayerCase{0, 31, 31, 0, false}));

TEST_F(PhysicsTest, TheLayerMatrixIsSymmetricBelongsToItsWorldAndResets) {
    Physics::IgnoreLayerCollision(kTokenLayer, kSoldierLayer);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kSoldierLayer, kTokenLayer));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kSoldierLayer, kPlayerLayer));
    {
        // While this world lives the static Physics calls answer for it, and once it is gone they
        // answer for the fixture's world again, with that world's matrix intact.
        World other;  // a fresh world starts with every pair colliding
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kSoldierLayer, kTokenLayer));
    }
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kSoldierLayer, kTokenLayer));
    // The third argument set to false turns the pair back on, given here in the order in which it
    // was switched off and read above in the other.
    Physics::IgnoreLayerCollision(kTokenLayer, kSoldierLayer, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kTokenLayer, kSoldierLayer));
    Physics::IgnoreLayerCollision(1, 2);
    Physics::ResetLayerMatrix();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));
    // Outside 0..31 nothing changes and nothing collides.
    LogCapture log;
    Physics::IgnoreLayerCollision(40, 2);
    EXPECT_TRUE(
        log.Contains("Physics.IgnoreLayerCollision: layer 40 is outside 0 to 31; the layer matrix is unchanged"));
    // A layer outside the range reads as ignored, even though the call above stored nothing for
    // it.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(40, 2));
}

// ---- Overlap queries ----------------------------------------------------------------------------

namespace {
struct OverlapCase {
    const char* name;
    Vector3 center;
    float radius;
    int mask;
    // Size of the result buffer. When more colliders match than fit, the first in creation order
    // are kept.
    int capacity;
    Names expected;
};
struct OverlapTest : PhysicsTest, ::testing::WithParamInterface<OverlapCase> {
    void BuildScene() {
        Sphere("a", Vector3(0, 0, 0), 0.5f, kTokenLayer, true);
        Box("b", Vector3(2, 0, 0), Vector3(1, 1, 1), kTokenLayer);
        Sphere("c", Vector3(0, 0, 2), 0.5f, kSoldierLayer);
        // The height includes both caps, so the core is 4 - 2 * 0.5 = 3 long and the tips reach x
        // = -2 and 2.
        auto* d = Object("d", Vector3(0, 0, -3), kSoldierLayer)->AddComponent<CapsuleCollider>();
        d->direction = 0;  // lying along x: core from x -1.5 to 1.5
        d->height = 4.0f;
        d->radius = 0.5f;
        // 4 long but just 0.2 thick, so that after the turn a query which ignores the rotation
        // gives a clearly different answer.
        auto* e = Box("e", Vector3(5, 0, 5), Vector3(4, 1, 0.2f), kObstacleLayer);
        e->transform().setRotation(Euler(Vector3(0, 45, 0)));
        GameObject* big = Object("scaled", Vector3(10, 0, 0), 0);
        big->transform().setLocalScale(Vector3(2.0f));
        // Given its parent's own world position, so it sits at the parent's centre and the scale
        // of 2 changes its size but not its place.
        Sphere("f", Vector3(10, 0, 0), 0.5f, kSoldierLayer, false, &big->transform());  // radius 1 in the world
    }
};
}  // namespace

TEST_P(OverlapTest, FindsWhatTouchesTheSphereOnTheMaskInCreationOrder) {
    BuildScene();
    const OverlapCase& c = GetParam();
    EXPECT_EQ(Overlap(c.center, c.radius, c.mask, c.capacity), c.expected);
}

namespace {
// A point on the long axis of box "e", measured from its centre, turned by the same 45 degrees as
// the box. The box ends at a distance of 2, so 1.9 is still inside.
Vector3 AlongRotatedBox(float distance) { return Vector3(5, 0, 5) + Euler(Vector3(0, 45, 0)) * kRight * distance; }
}  // namespace

// At (1, 0, 0) both "a" and the face of "b" are 0.5 away, so a radius of 0.6 finds both; at (0, 0,
// 1) the gaps are also 0.5, so 0.45 finds neither. BufferOfOneOnMask shows that a masked-out
// collider takes no room in the buffer. ScaledByItsParent reaches x = 10.9, inside the scaled
// radius that ends at 11 but short of nothing at 10.5, where an unscaled one would end.
INSTANTIATE_TEST_SUITE_P(
    Queries, OverlapTest,
    ::testing::Values(OverlapCase{"Centre", Vector3(0, 0, 0), 0.1f, ~0, 16, {"a"}},
                      OverlapCase{"SphereAndBoxFace", Vector3(1, 0, 0), 0.6f, ~0, 16, {"a", "b"}},
                      OverlapCase{"MaskLeavesOut", Vector3(1, 0, 0), 0.6f, 1 << kSoldierLayer, 16, {}},
                      OverlapCase{"TokenMask", Vector3(1, 0, 0), 0.6f, 1 << kTokenLayer, 16, {"a", "b"}},
                      OverlapCase{"TwoSpheres", Vector3(0, 0, 1), 0.6f, ~0, 16, {"a", "c"}},
                      OverlapCase{"BufferOfOne", Vector3(0, 0, 1), 0.6f, ~0, 1, {"a"}},
                      OverlapCase{"BufferOfOneOnMask", Vector3(0, 0, 1), 0.6f, 1 << kSoldierLayer, 1, {"c"}},
                      OverlapCase{"JustOutside", Vector3(0, 0, 1), 0.45f, ~0, 16, {}},
                      OverlapCase{"CapsuleSide", Vector3(1.9f, 0, -3), 0.5f, ~0, 16, {"d"}},
                      OverlapCase{"BeyondCapsuleEnd", Vector3(2.6f, 0, -3), 0.5f, ~0, 16, {}},
                      OverlapCase{"RotatedBoxAlongItsLength", AlongRotatedBox(1.9f), 0.05f, ~0, 16, {"e"}},
                      OverlapCase{"RotatedBoxNotAlongWorldX", Vector3(6.9f, 0, 5), 0.05f, ~0, 16, {}},
                      OverlapCase{"ScaledByItsParent", Vector3(11.4f, 0, 0), 0.5f, ~0, 16, {"f"}},
                      OverlapCase{"ZeroCapacity", Vector3(0, 0, 0), 1.0f, ~0, 0, {}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, QueriesIgnoreTriggersWhileTheSettingIsOff) {
    Sphere("pickup", Vector3(0, 0, 0), 0.5f, kTokenLayer, true);
    Box("crate", Vector3(0, 0, 3), Vector3(1, 1, 1), kTokenLayer);
    EXPECT_TRUE(Physics::queriesHitTriggers());
    RaycastHit hit;
    // The trigger lies nearer than the crate, so which of the two is hit tells whether triggers
    // are being considered.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, -2), kForward, 10, ~0, &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "pickup");
    Physics::setQueriesHitTriggers(false);
    // The sphere of radius 3 reaches the crate's near face at z = 2.5 and contains the pickup
    // entirely, so the pickup's absence is due to the setting.
    EXPECT_EQ(Overlap(Vector3(0, 0, 0), 3.0f), Names{"crate"});
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, -2), kForward, 10, ~0, &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "crate");
    Physics::setQueriesHitTriggers(true);
    EXPECT_EQ(Overlap(Vector3(0, 0, 0), 3.0f), (Names{"pickup", "crate"}));
}

TEST_F(PhysicsTest, SwitchedOffCollidersAndInactiveObjectsAreNotFound) {
    GameObject* group = Object("group", Vector3(0, 0, 0));
    auto* token = Sphere("token", Vector3(0, 0, 0), 0.5f, kTokenLayer, true, &group->transform());
    EXPECT_EQ(Overlap(Vector3(0, 0, 0), 0.5f), Names{"token"});
    token->setEnabled(false);
    EXPECT_EQ(Overlap(Vector3(0, 0, 0), 0.5f), Names{});
    token->setEnabled(true);
    token->gameObject().SetActive(false);
    EXPECT_EQ(Overlap(Vector3(0, 0, 0), 0.5f), Names{});
    // The token's own flag is put back before the group is switched off, so the parent alone
    // accounts for what follows.
    token->gameObject().SetActive(true);
    group->SetActive(false);
    EXPECT_EQ(Overlap(Vector3(0, 0, 0), 0.5f), Names{}) << "an inactive parent hides it too";
    // Moved while hidden, shown again: found where it is now, not where it was.
    token->transform().setPosition(Vector3(20, 0, 0));
    // Still hidden at the new place: moving a collider whose parent is inactive must not bring it
    // back into the queries.
    EXPECT_EQ(Overlap(Vector3(20, 0, 0), 0.5f), Names{});
    group->SetActive(true);
    EXPECT_EQ(Overlap(Vector3(20, 0, 0), 0.5f), Names{"token"});
    EXPECT_EQ(Overlap(Vector3(0, 0, 0), 0.5f), Names{});
}

TEST_F(PhysicsTest, DestroyedCollidersLeaveAtTheEndOfTheFrame) {
    auto* token = Sphere("token", Vector3(0, 0, 0), 0.5f, kTokenLayer, true);
    Sphere("other", Vector3(0, 0, 0.5f), 0.5f, kTokenLayer, true);
    Destroy(&token->gameObject());
    // Both spheres touch the small probe at the origin, the second with its centre 0.5 away and a
    // radius of 0.5.
    EXPECT_EQ(Overlap(Vector3(0, 0, 0), 0.1f), (Names{"token", "other"})) << "it exists until the frame ends";
    world.StepFrames(1);
    EXPECT_EQ(Overlap(Vector3(0, 0, 0), 0.1f), Names{"other"});
}

TEST_F(PhysicsTest, QueriesSeeMovesAndNewCollidersFromEarlierInTheSameFrame) {
    // Tokens are put down one by one, each on top of those counted at the spot: 0, 1, 2 found.
    std::vector<SphereCollider*> tokens;
    for (int i = 0; i < 3; ++i)
        tokens.push_back(Sphere("token" + std::to_string(i), Vector3(50, 0, 0), 0.2f, kTokenLayer, true));
    world.StepFrames(2);  // the grid now holds them far away
    Collider* found[20];
    for (int i = 0; i < 3; ++i) {
        // The count taken here decides the height of the token moved next, so each pass relies on
        // the previous move being visible with no frame or physics step between them.
        int n = Physics::OverlapSphereNonAlloc(Vector3(0, 0, 24.5f), 0.5f, found, 20, 1 << kTokenLayer);
        EXPECT_EQ(n, i);
        tokens[i]->transform().setPosition(Vector3(0, 0.05f * n, 24.5f));
    }
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 24.5f), 0.5f, found, 20, 1 << kTokenLayer), 3);
    // The other half of a move: no token may also be found at the place it left.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(50, 0, 0), 0.5f, found, 20, 1 << kTokenLayer), 0);
    // Moving a parent moves its children's colliders.
    GameObject* carrier = Object("carrier", Vector3(0, 0, 0));
    // Its world position (0, 1, 0) becomes an offset of one unit above the carrier, so moving the
    // carrier to x = -7 takes it to (-7, 1, 0).
    Sphere("carried", Vector3(0, 1, 0), 0.2f, kTokenLayer, true, &carrier->transform());
    EXPECT_EQ(Overlap(Vector3(0, 1, 0), 0.1f), Names{"carried"});
    carrier->transform().setPosition(Vector3(-7, 0, 0));
    EXPECT_EQ(Overlap(Vector3(-7, 1, 0), 0.1f), Names{"carried"});
    EXPECT_EQ(Overlap(Vector3(0, 1, 0), 0.1f), Names{});
}

TEST_F(PhysicsTest, ALargeFloorAndABrokenPositionDoNotUpsetQueries) {
    // Its top face is at y = 0. At 400 units across it is far larger than the other colliders, and
    // must be found near its edges as well as at its middle.
    Box("floor", Vector3(0, -0.5f, 0), Vector3(400, 1, 400), 0);
    // A position that is not a number fits no place in space. The collider must neither be
    // reported nor spoil the answers for others.
    auto* lost = Sphere("lost", Vector3(NAN, 0, 0), 0.5f, kTokenLayer);
    Sphere("token", Vector3(150, 0.2f, -150), 0.2f, kTokenLayer);
    // The probe reaches from y = -0.05 to 0.15, so it crosses the floor's top and the bottom of
    // the token, which rests at y = 0.
    EXPECT_EQ(Overlap(Vector3(150, 0.05f, -150), 0.1f), (Names{"floor", "token"}));
    EXPECT_EQ(Overlap(Vector3(0, 0, 0), 1.0f, 1 << kTokenLayer), Names{});
    RaycastHit hit;
    // An unlimited length is allowed, so the search along the ray has to end by itself. From y = 5
    // down to the floor's top the distance is 5.
    EXPECT_TRUE(Physics::Raycast(Vector3(3, 5, 3), -kUp, INFINITY, ~0, &hit));
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);
    // A valid position restores the collider, so the bad one must not have dropped it for good.
    lost->transform().setPosition(Vector3(1, 0, 0));
    EXPECT_EQ(Overlap(Vector3(1, 0, 0), 0.1f, 1 << kTokenLayer), Names{"lost"});
}

// The broad phase must agree with testing every collider: a scene of mixed shapes is stirred
// (moved, switched, parented, destroyed) between queries and every answer compared.
TEST_F(PhysicsTest, TheBroadPhaseAgreesWithTestingEveryCollider) {
    // A fixed seed makes each run repeat the same scene and the same edits, so the round and query
    // in a failure message can be reproduced. Adding or removing a call to rnd changes everything
    // drawn after it.
    std::uint32_t seed = 12345;
    auto rnd = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; divided by 2^24 they
        // give a fraction from 0 up to but not including 1.
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Collider*> all;
    for (int i = 0; i < 300; ++i) {
        Vector3 p(rnd(-40, 40), rnd(-1, 1), rnd(-40, 40));
        // Layers run from 0 to 3, which lets the query mask 0b0101 below choose half of them.
        GameObject* o = Object("o" + std::to_string(i), p, i % 4);
        o->transform().setRotation(Euler(Vector3(rnd(0, 360), rnd(0, 360), rnd(0, 360))));
        Collider* c;
        switch (i % 3) {
            case 0:
                c = o->AddComponent<SphereCollider>();
                static_cast<SphereCollider*>(c)->radius = rnd(0.1f, 2);
                break;
            case 1:
                c = o->AddComponent<BoxCollider>();
                static_cast<BoxCollider*>(c)->size = Vector3(rnd(0.1f, 5), rnd(0.1f, 2), rnd(0.1f, 9));
                break;
            default: {
                auto* cap = o->AddComponent<CapsuleCollider>();
                cap->radius = rnd(0.1f, 1);
                // The height may be smaller than twice the radius, so capsules with no straight
                // part between their caps take part too.
                cap->height = rnd(0.2f, 6);
                // i % 5 gives 0 to 4 and % 3 folds that to 0, 1, 2, 0, 1, so the direction stays
                // one of the three axes.
                cap->direction = i % 5 % 3;
                c = cap;
            }
        }
        all.push_back(c);
    }
    world.StepFrames(2);
    Collider* buffer[400];
    for (int round = 0; round < 60; ++round) {
        // Stir: a few moves (sometimes many, so the grid is rebuilt), switches and re-parentings.
        int moves = round % 10 == 0 ? 120 : 3;
        for (int m = 0; m < moves; ++m) {
            Collider* c = all[static_cast<std::size_t>(rnd(0, 299.99f))];
            c->transform().setPosition(Vector3(rnd(-40, 40), rnd(-1, 1), rnd(-40, 40)));
        }
        all[static_cast<std::size_t>(rnd(0, 299.99f))]->setEnabled(round % 2 == 0);
        all[static_cast<std::size_t>(rnd(0, 299.99f))]->gameObject().SetActive(round % 3 != 0);
        if (round % 7 == 0 && round > 30) {  // after the destruction below, so no child goes with a parent
            Collider* child = all[static_cast<std::size_t>(rnd(0, 299.99f))];
            Collider* parent = all[static_cast<std::size_t>(rnd(0, 299.99f))];
            // Hanging an object from itself or from one of its own descendants would close a loop
            // in the hierarchy, so such pairs are passed over.
            if (child != parent && !parent->transform().IsChildOf(&child->transform()))
                child->transform().SetParent(&parent->transform());
        }
        if (round == 30) {
            for (int k = 0; k < 20; ++k) Destroy(&all[k * 15]->gameObject());
            // Destruction takes effect at the end of a frame, so one must pass before the objects
            // are really gone.
            world.StepFrames(1);
            std::vector<Collider*> kept;
            for (std::size_t k = 0; k < all.size(); ++k)
                if (k % 15 != 0 || k >= 300) kept.push_back(all[k]);
            all = kept;
        }
        // In the other rounds the queries follow the edits directly, with no frame to bring the
        // search structure up to date first.
        if (round % 5 == 0) world.StepFrames(1);
        for (int q = 0; q < 10; ++q) {
            Vector3 center(rnd(-45, 45), rnd(-2, 2), rnd(-45, 45));
            // The first query of a round may be as wide as 30 units and cover much of the scene;
            // the rest stay small.
            float radius = rnd(0.1f, q == 0 ? 30.0f : 4.0f);
            int mask = q % 2 ? ~0 : 0b0101;
            // The buffer holds 400 and the scene never has more than 300 colliders, so no answer
            // is cut short by capacity.
            int n = Physics::OverlapSphereNonAlloc(center, radius, buffer, 400, mask);
            std::vector<Collider*> got(buffer, buffer + n);
            physics::WorldShape probe;
            probe.kind = physics::Kind::Sphere;
            // A sphere is described as a segment of no length: both ends lie at the centre. All
            // three points must be set for the shape test to be given the same sphere as the
            // query.
            probe.center = probe.p0 = probe.p1 = center;
            probe.radius = radius;
            std::vector<Collider*> want;
            for (Collider* c : all) {  // `all` is in creation order
                // The same conditions the query applies: the collider is live and its layer's bit
                // is set in the mask.
                if (!c->isLive() || !((mask >> c->layer()) & 1)) continue;
                physics::WorldShape s;
                // Built anew from the current transform, so the expected answer owes nothing to
                // shapes kept by the physics world.
                c->BuildWorldShape(s);
                if (physics::Overlap(probe, s)) want.push_back(c);
            }
            // Compares order as well as contents, and stops the test at the first difference
            // because later rounds build on the same scene.
            ASSERT_EQ(got, want) << "round " << round << " query " << q;
        }
    }
}

// ---- Ray casts ----------------------------------------------------------------------------------

namespace {
struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    int mask;
    const char* hit;  // null: no hit
    float distance;
};
struct RaycastTest : PhysicsTest, ::testing::WithParamInterface<RayCase> {};
}  // namespace

TEST_P(RaycastTest, HitsTheNearestColliderOnTheMaskWithinTheLength) {
    // A trigger, so with the default query setting it stops rays like a solid. Its front is at z =
    // 2.5, the wall's at 4.5 and the soldier's at 7.5.
    Sphere("bush", Vector3(0, 0.5f, 3), 0.5f, kObstacleLayer, true);
    Box("wall", Vector3(0, 0.5f, 5), Vector3(4, 1, 1), kObstacleLayer);
    Box("soldier", Vector3(0, 0.5f, 8), Vector3(1, 1, 1), kSoldierLayer);
    // A capsule with its default size: the cases below expect its side 0.5 from the axis and its
    // top at y = 2.
    Object("post", Vector3(5, 1, 0), kZoneLayer)->AddComponent<CapsuleCollider>();
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, &hit);
    // Must hold before the rest: a missing hit would leave no collider to read the name from.
    ASSERT_EQ(got, c.hit != nullptr);
    if (!got) return;
    EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // The point has to lie at the reported distance along the normalised direction, so distance is
    // in world units whatever the length of the direction passed in.
    EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-4f);
}

// The limit is inclusive: a length of 2.5 reaches the bush and 2 does not. AllLayers starts at z =
// 3.9, past the bush, and meets the wall after 0.6. A start inside a collider gives no hit on it,
// and a zero direction gives none at all. At y = 1.2 the ray clears the wall and the soldier,
// whose tops are both at 1.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTest,
    ::testing::Values(
        RayCase{"NearestOnTheMask", Vector3(0, 0.5f, 0), kForward, 10, 1 << kObstacleLayer, "bush", 2.5f},
        RayCase{"TooShort", Vector3(0, 0.5f, 0), kForward, 2, 1 << kObstacleLayer, nullptr, 0},
        RayCase{"ExactlyLongEnough", Vector3(0, 0.5f, 0), kForward, 2.5f, 1 << kObstacleLayer, "bush", 2.5f},
        RayCase{"OtherLayerBehind", Vector3(0, 0.5f, 0), kForward, 10, 1 << kSoldierLayer, "soldier", 7.5f},
        RayCase{"OtherLayerOutOfReach", Vector3(0, 0.5f, 0), kForward, 7, 1 << kSoldierLayer, nullptr, 0},
        RayCase{"AllLayers", Vector3(0, 0.5f, 3.9f), kForward, 10, ~0, "wall", 0.6f},
        RayCase{"Backwards", Vector3(0, 0.5f, 0), -kForward, 10, ~0, nullptr, 0},
        RayCase{"UnnormalisedDirection", Vector3(0, 0.5f, 0), Vector3(0, 0, 3), 10, ~0, "bush", 2.5f},
        RayCase{"ZeroDirection", Vector3(0, 0.5f, 0), Vector3(0), 10, ~0, nullptr, 0},
        RayCase{"StartingInsideIsNotAHit", Vector3(0, 0.5f, 5), kForward, 2, 1 << kObstacleLayer, nullptr, 0},
        RayCase{"PassesAboveTheWall", Vector3(0, 1.2f, 4), kForward, 10, ~0, nullptr, 0},
        RayCase{"CapsuleSide", Vector3(0, 1, 0), kRight, 10, ~0, "post", 4.5f},
        RayCase{"CapsuleCapFromAbove", Vector3(5, 5, 0), -kUp, 10, ~0, "post", 3.0f}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- Rigid bodies -------------------------------------------------------------------------------

namespace {
// Drives a body the way the player character does: a velocity change towards the wanted
// direction each physics step, then the speed clamped to the limit.
struct Runner : Behaviour {
    // Not owned. It must be set before the first physics step, since FixedUpdate uses it without a
    // check.
    Rigidbody* body = nullptr;
    Vector3 direction{0, 0, 1};
    float speed = 5.5f;
    float fastest = 0.0f;
    int steps = 0;
    void FixedUpdate() override {
        ++steps;
        body->AddForce(speed * direction, ForceMode::VelocityChange);
        // From the second step on, the added change doubles the speed to 11 and this brings it
        // back to 5.5, so the body moves 5.5 * 0.02 = 0.11 per step.
        if (glm::length(body->velocity) >= speed) body->velocity = glm::normalize(body->velocity) * speed;
        // Measured after the clamp, so it is the speed the body enters the step with.
        fastest = std::max(fastest, glm::length(body->velocity));
    }
};
}  // namespace

TEST_F(PhysicsTest, AVelocityChangeIgnoresMassAndTheClampHoldsTheSpeed) {
    for (float mass : {1.0f, 80.0f}) {
        GameObject* o = Object("runner", Vector3(0, 0, 0), kPlayerLayer);
        auto* body = o->AddComponent<Rigidbody>();
        body->mass = mass;
        o->AddComponent<CapsuleCollider>();
        auto* runner = o->AddComponent<Runner>();
        runner->body = body;
        world.StepFrames(60);  // about 50 steps of 0.02 s at 5.5 units per second
        // A lower bound is enough, because the distance below is computed from the steps the
        // runner actually counted.
        EXPECT_GE(runner->steps, 49);
        EXPECT_NEAR(o->transform().position().z, runner->steps * 5.5f * 0.02f, 1e-3f) << "mass " << mass;
        EXPECT_NEAR(runner->fastest, 5.5f, 1e-4f);
        EXPECT_FLOAT_EQ(o->transform().position().y, 0.0f);
        // The runner is removed and a frame passed before the next mass is tried, so the two
        // bodies do not meet at the same spot.
        Destroy(o);
        world.StepFrames(1);
    }
}

TEST_F(PhysicsTest, ForcesDragAndFrozenHeight) {
    GameObject* o = Object("body", Vector3(0, 1, 0));
    auto* body = o->AddComponent<Rigidbody>();
    body->mass = 2.0f;
    body->AddForce(Vector3(10, 0, 0), ForceMode::Force);  // over the next step: 10 / 2 * 0.02
    // A force is held back until the step, unlike the impulse further down, which changes the
    // velocity at once.
    EXPECT_EQ(body->velocity, Vector3(0));
    world.physics().Step(0.02f);
    EXPECT_NEAR(body->velocity.x, 0.1f, 1e-6f);
    body->velocity = Vector3(1, 3, 0);
    body->AddForce(Vector3(4, 0, 0), ForceMode::Impulse);  // at once: 4 / 2
    EXPECT_NEAR(body->velocity.x, 3.0f, 1e-6f);
    body->velocity = Vector3(1, 3, 0);
    body->drag = 1.0f;
    const Vector3 before = o->transform().position();
    world.physics().Step(0.02f);
    // Drag divides the velocity by 1 + drag * step, here 1.02. The earlier force of 10 must be
    // used up by now; if it carried over, x would start this division from 1.1.
    EXPECT_NEAR(body->velocity.x, 1.0f / 1.02f, 1e-6f);
    EXPECT_FLOAT_EQ(body->velocity.y, 0.0f) << "height is frozen";
    // The distance comes from the velocity after drag, so damping happens before the move.
    EXPECT_NEAR(o->transform().position().x - before.x, 0.02f / 1.02f, 1e-6f);
    EXPECT_FLOAT_EQ(o->transform().position().y, 1.0f);
    body->isKinematic = true;
    body->AddForce(Vector3(100, 0, 0), ForceMode::VelocityChange);
    EXPECT_NEAR(body->velocity.x, 1.0f / 1.02f, 1e-6f) << "kinematic bodies ignore forces";
}

TEST_F(PhysicsTest, MovePositionLandsAtTheNextStep) {
    for (bool kinematic : {false, true}) {
        GameObject* o = Object("player", Vector3(0, 0, 0), kPlayerLayer);
        auto* body = o->AddComponent<Rigidbody>();
        body->isKinematic = kinematic;
        body->velocity = Vector3(3, 0, 0);
        o->AddComponent<CapsuleCollider>();
        body->MovePosition(Vector3(2, 0, 22.5f));
        EXPECT_EQ(o->transform().position(), Vector3(0, 0, 0)) << "not before the step";
        ASSERT_TRUE(body->pendingMove());
        world.physics().Step(0.02f);
        // Lands exactly on the target: the velocity of 3 would add 0.06 in x if it were applied in
        // the same step.
        EXPECT_EQ(o->transform().position(), Vector3(2, 0, 22.5f));
        EXPECT_FALSE(body->pendingMove());
        world.physics().Step(0.02f);
        // The velocity survives the move, so a normal body goes on by 3 * 0.02 = 0.06, while a
        // kinematic one does not travel by its velocity.
        EXPECT_NEAR(o->transform().position().x, kinematic ? 2.0f : 2.06f, 1e-5f) << "then it moves on as before";
        Destroy(o);
        world.StepFrames(1);
    }
}

namespace {
enum class BodyShape { Sphere, Capsule, Box };
// Three separate reasons for a body to pass a wall, and whether the wall is expected to stop it.
struct SlideCase {
    const char* name;
    BodyShape shape;
    bool wallIgnored;    // the layer matrix lets the body pass
    bool wallIsTrigger;  // triggers never block
    bool kinematic;      // kinematic bodies are not pushed
    bool blocked;
};
struct SlideTest : PhysicsTest, ::testing::WithParamInterface<SlideCase> {};
}  // namespace

TEST_P(SlideTest, ABodyRunningDiagonallyIntoAWallSlidesAlongIt) {
    const SlideCase& c = GetParam();
    Box("wall", Vector3(0, 1, 3), Vector3(40, 2, 1), kObstacleLayer, c.wallIsTrigger);  // face at z = 2.5
    Box("floor", Vector3(0, -0.5f, 0), Vector3(100, 1, 100), kObstacleLayer);           // stood on, never pushes
    if (c.wallIgnored) Physics::IgnoreLayerCollision(kPlayerLayer, kObstacleLayer);
    GameObject* o = Object("body", Vector3(0, 0, 0), kPlayerLayer);
    // The centres lift each shape so that it rests on y = 0, touching the floor. All three reach
    // 0.5 sideways, which is why a single expected z serves them all.
    switch (c.shape) {
        case BodyShape::Sphere:
            o->AddComponent<SphereCollider>()->center = Vector3(0, 0.5f, 0);
            break;
        case BodyShape::Capsule:
            o->AddComponent<CapsuleCollider>()->center = Vector3(0, 1, 0);
            break;
        case BodyShape::Box:
            o->AddComponent<BoxCollider>()->center = Vector3(0, 0.5f, 0);
            break;
    }
    auto* body = o->AddComponent<Rigidbody>();
    const Vector3 wish(2, 0, 2);
    for (int i = 0; i < 100; ++i) {  // 2 s; the wish is renewed every step, as a controller does
        if (c.kinematic) {
            body->isKinematic = true;
            // Aimed from where the body is now, so each step asks for the same 0.04 in x and z
            // that the velocity gives the other cases.
            body->MovePosition(o->transform().position() + wish * 0.02f);
        } else {
            body->velocity = wish;
        }
        world.physics().Step(0.02f);
    }
    Vector3 p = o->transform().position();
    if (c.blocked) {
        // The face at 2.5 less the body's 0.5 gives 2. Along x nothing is lost: 100 steps of 0.04
        // make 4.
        EXPECT_NEAR(p.z, 2.0f, 1e-3f) << "stopped at the wall's face";
        EXPECT_NEAR(p.x, 4.0f, 1e-3f) << "kept running along it";
        // The part of the velocity that runs into the wall is taken away, not just the distance
        // covered.
        EXPECT_NEAR(body->velocity.z, 0.0f, 1e-4f);
    } else {
        // A z of 4 lies beyond the wall's far side at 3.5, so the body went right through.
        EXPECT_NEAR(p.z, 4.0f, 1e-3f);
        EXPECT_NEAR(p.x, 4.0f, 1e-3f);
    }
    // Contact with the floor must not lift the body, and the frozen height keeps it level in the
    // cases that pass the wall too.
    EXPECT_FLOAT_EQ(p.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Walls, SlideTest,
                         ::testing::Values(SlideCase{"Sphere", BodyShape::Sphere, false, false, false, true},
                                           SlideCase{"Capsule", BodyShape::Capsule, false, false, false, true},
                                           SlideCase{"Box", BodyShape::Box, false, false, false, true},
                                           SlideCase{"IgnoredLayer", BodyShape::Capsule, true, false, false, false},
                                           SlideCase{"TriggerWall", BodyShape::Capsule, false, true, false, false},
                                           SlideCase{"Kinematic", BodyShape::Capsule, false, false, true, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, ABodyWedgedInACornerStaysOutOfBothWalls) {
    Box("north", Vector3(0, 1, 3), Vector3(40, 2, 1), kObstacleLayer);    // face at z = 2.5
    GameObject* post = Object("east", Vector3(3, 1, 0), kObstacleLayer);  // rotated: face at x = 2.5
    // The quarter turn lays the 40 unit side along z and leaves the thickness of 1 along x, so the
    // push has to follow the box's turned axes.
    post->transform().setRotation(Euler(Vector3(0, 90, 0)));
    post->AddComponent<BoxCollider>()->size = Vector3(40, 2, 1);
    GameObject* o = Object("body", Vector3(0, 0, 0), kPlayerLayer);
    o->AddComponent<CapsuleCollider>()->center = Vector3(0, 1, 0);
    auto* body = o->AddComponent<Rigidbody>();
    for (int i = 0; i < 100; ++i) {
        // Unhindered this would carry the body 6 units each way, so both walls are pressed in each
        // step and the push out of one must not drive the body into the other.
        body->velocity = Vector3(3, 0, 3);
        world.physics().Step(0.02f);
    }
    EXPECT_NEAR(o->transform().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(o->transform().position().z, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, ATriggerSeesABodyWhereTheStepMovedIt) {
    auto* zone = Box("zone", Vector3(0, 0, 1), Vector3(2, 2, 1), kZoneLayer, true);  // z from 0.5 to 1.5
    auto* counter = zone->gameObject().AddComponent<StayRecorder>();
    GameObject* o = Object("player", Vector3(0, 0, 0), kPlayerLayer);
    o->AddComponent<SphereCollider>()->radius = 0.1f;
    auto* body = o->AddComponent<Rigidbody>();
    // Starts the recorder while the player, reaching z = 0.1, is still short of the zone at 0.5.
    world.StepFrames(1);
    body->MovePosition(Vector3(0, 0, 1));
    PhysicsStep();
    EXPECT_EQ(counter->count, 1) << "reported in the step that brought it in";
}

// ---- Narrow phase -------------------------------------------------------------------------------

TEST(PhysicsShapes, SegmentToBoxDistanceMatchesDenseSampling) {
    std::uint32_t seed = 7;
    auto rnd = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 200; ++i) {
        physics::WorldShape box;
        box.kind = physics::Kind::Box;
        box.center = Vector3(rnd(-1, 1), rnd(-1, 1), rnd(-1, 1));
        Quaternion q = Euler(Vector3(rnd(0, 360), rnd(0, 360), rnd(0, 360)));
        // The rotation keeps the three axes at right angles and of unit length, which is how a box
        // shape describes its orientation; half holds the extents along them.
        box.axis[0] = q * kRight;
        box.axis[1] = q * kUp;
        box.axis[2] = q * kForward;
        box.half = Vector3(rnd(0.1f, 2), rnd(0.1f, 2), rnd(0.1f, 2));
        Vector3 p0(rnd(-4, 4), rnd(-4, 4), rnd(-4, 4)), p1(rnd(-4, 4), rnd(-4, 4), rnd(-4, 4));
        Vector3 onSeg, onBox;
        // Returns the squared distance and fills in the closest point on the segment and on the
        // box.
        float got = physics::SegmentBoxDistanceSq(p0, p1, box, onSeg, onBox);
        float sampled = INFINITY;
        // 2001 samples take in both ends of the segment. The longest possible one is about 13.9,
        // so neighbouring samples are at most 0.007 apart.
        for (int s = 0; s <= 2000; ++s) {
            Vector3 b;
            sampled = std::min(sampled, physics::PointBoxDistanceSq(p0 + (p1 - p0) * (s / 2000.0f), box, b));
        }
        // A sample is a point on the segment, so the true minimum cannot be larger than the best
        // of them.
        EXPECT_LE(got, sampled + 1e-4f) << "case " << i;
        EXPECT_GE(got, sampled - 0.02f) << "case " << i;  // sampling only approaches the minimum
        // The two points must belong to the distance returned, since a right distance with the
        // wrong points would pass the checks above.
        EXPECT_NEAR(glm::dot(onSeg - onBox, onSeg - onBox), got, 1e-4f);
    }
}

TEST(PhysicsShapes, RotatedBoxesOverlapOnlyWhereTheirFacesMeet) {
    // A unit cube turned about the vertical axis.
    auto box = [](Vector3 c, float yaw) {
        physics::WorldShape b;
        b.kind = physics::Kind::Box;
        b.center = c;
        Quaternion q = Euler(Vector3(0, yaw, 0));
        b.axis[0] = q * kRight;
        b.axis[1] = q * kUp;
        b.axis[2] = q * kForward;
        b.half = Vector3(0.5f);
        return b;
    };
    physics::WorldShape a = box(Vector3(0), 0);
    // Bounds overlap in both cases; only the second really touches the corner of `a`.
    EXPECT_FALSE(physics::Overlap(a, box(Vector3(0.9f, 0, 0.9f), 45)));
    // Along the diagonal the corner of `a` is 0.707 from the origin. The turned cube's near face
    // is at 0.8 * 1.414 - 0.5 = 0.631, inside it; with 0.9 it is at 0.773 and leaves a gap.
    EXPECT_TRUE(physics::Overlap(a, box(Vector3(0.8f, 0, 0.8f), 45)));
    EXPECT_TRUE(physics::Overlap(a, box(Vector3(1.0f, 0, 0), 0))) << "touching faces count";
    EXPECT_FALSE(physics::Overlap(a, box(Vector3(1.01f, 0, 0), 0)));
}

// Trigger contacts must agree with testing every pair, whether a trigger sees a crowded layer
// (searched through the grid) or a sparse one (its few colliders tested directly), while the
// scene is stirred between steps: moved (also through a parent), switched, re-layered and with
// shape fields edited, which take effect at the next step.
TEST_F(PhysicsTest, TriggerContactsAgreeWithTestingEveryPair) {
    std::uint32_t seed = 777;
    auto rnd = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // Layer 3 (pickups) sees only layer 4 (the player's few colliders), layer 5 only layers 4 and 6;
    // the others see everything.
    for (int other = 0; other < 32; ++other) {
        // The matrix is symmetric, so these calls also keep other layers from seeing layers 3 and
        // 5, and layer 3 does not see itself.
        if (other != 4) world.physics().IgnoreLayerCollision(3, other, true);
        if (other != 4 && other != 6) world.physics().IgnoreLayerCollision(5, other, true);
    }
    GameObject* carrier = Object("carrier", Vector3(0, 0, 0));
    std::vector<SphereCollider*> all;
    std::vector<StayRecorder*> recorders;
    std::vector<std::string> trace;
    for (int i = 0; i < 160; ++i) {
        // The first six spheres go on layer 4 and the next three on 6, which makes those the
        // sparse layers. Multiples of 13 after that go on 5, and the rest spread over the crowded
        // layers 0 to 3.
        const int layer = i < 6 ? 4 : i < 9 ? 6 : i % 13 == 0 ? 5 : i % 4;
        const bool trigger = i % 3 == 0;
        Transform* parent = i % 11 == 0 ? &carrier->transform() : nullptr;
        auto* c = Sphere("s" + std::to_string(i), Vector3(rnd(-20, 20), 0, rnd(-20, 20)), rnd(0.2f, 2.0f), layer,
                         trigger, parent);
        all.push_back(c);
        if (trigger) {
            // Added to triggers alone, all writing to one trace, so the order between triggers is
            // checked along with the contacts.
            auto* r = c->gameObject().AddComponent<StayRecorder>();
            r->trace = &trace;
            recorders.push_back(r);
        }
    }
    world.StepFrames(1);  // starts the recorders
    for (int round = 0; round < 40; ++round) {
        for (int m = 0; m < (round % 8 == 0 ? 60 : 4); ++m) {
            // The upper bound just under 160 keeps the truncated index at 159 or below.
            SphereCollider* c = all[static_cast<std::size_t>(rnd(0, 159.99f))];
            c->transform().setPosition(Vector3(rnd(-20, 20), 0, rnd(-20, 20)));
        }
        all[static_cast<std::size_t>(rnd(0, 159.99f))]->radius = rnd(0.2f, 3.0f);
        // Starts from 6, as do the layer changes below, so the first six spheres stay enabled and
        // on layer 4 and the restricted layers keep something to see.
        all[static_cast<std::size_t>(rnd(6, 159.99f))]->setEnabled(round % 2 == 0);
        // Layer changes after registration, also onto and off the layer the pickups see.
        if (round % 5 == 0) all[static_cast<std::size_t>(rnd(6, 159.99f))]->gameObject().setLayer(round % 4);
        if (round % 3 == 0) all[static_cast<std::size_t>(rnd(6, 159.99f))]->gameObject().setLayer(round % 2 ? 4 : 3);
        if (round % 7 == 0 || round % 7 == 3)
            all[static_cast<std::size_t>(rnd(6, 159.99f))]->gameObject().setLayer(round % 7 == 0 ? 5 : 6);
        // Moves its children without touching them, so their colliders have to notice a change
        // made higher up.
        carrier->transform().setPosition(Vector3(rnd(-5, 5), 0, rnd(-5, 5)));
        trace.clear();
        PhysicsStep();
        std::vector<std::string> want;
        for (SphereCollider* t : all) {  // creation order
            if (!t->isTrigger() || !t->isLive()) continue;
            physics::WorldShape ts;
            t->BuildWorldShape(ts);
            for (SphereCollider* o : all) {
                // Comparing the colliders is enough to leave out a trigger's own object, because
                // these objects carry one collider apiece.
                if (o == t || !o->isLive() || !world.physics().LayersCollide(t->layer(), o->layer())) continue;
                physics::WorldShape os;
                o->BuildWorldShape(os);
                if (physics::Overlap(ts, os)) want.push_back(t->gameObject().name() + ":" + o->gameObject().name());
            }
        }
        // The nested loops follow creation order for triggers and for the others, so the sequence
        // must match and not just the set of pairs.
        ASSERT_EQ(trace, want) << "round " << round;
    }
}
