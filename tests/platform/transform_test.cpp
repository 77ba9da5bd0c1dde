// Scene nodes: world and local placement, re-parenting, rotations.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/world.h"

using namespace engine;

namespace {
// Compares each component by itself within an absolute tolerance, which takes up the rounding of
// rotations. A failure is reported at these lines, not at the caller, so loops need a trace to
// tell their cases apart.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
struct TransformTest : ::testing::Test {
    World world;
    // The tests hold several of these references at once, so creating a node must not move the
    // earlier ones in memory.
    Transform& Node(const char* name, Transform* parent = nullptr) {
        return world.CreateGameObject(name, parent)->transform();
    }
};
}  // namespace

// The child's offset is scaled first, then turned, then moved: (0, 0, 1) becomes (0, 0, 2), then
// (2, 0, 0), then (12, 0, 0).
TEST_F(TransformTest, ChildWorldPositionFollowsParentRotationAndScale) {
    Transform& p = Node("p");
    p.setPosition({10, 0, 0});
    p.setRotation(Euler({0, 90, 0}));
    p.setLocalScale({2, 2, 2});
    Transform& c = Node("c", &p);
    c.setLocalPosition({0, 0, 1});
    ExpectNear(c.position(), {12, 0, 0});  // local +z turned to +x, doubled
    ExpectNear(p.TransformPoint({0, 0, 1}), c.position());
    ExpectNear(p.InverseTransformPoint(c.position()), {0, 0, 1});
}

// The parent is both moved and turned, so the child's local values have to change for its world
// position to stay.
TEST_F(TransformTest, ReparentingKeepsWorldPlacementUnlessTold) {
    Transform& a = Node("a");
    a.setPosition({5, 0, 5});
    a.setRotation(Euler({0, 45, 0}));
    Transform& b = Node("b");
    b.setPosition({1, 2, 3});
    b.SetParent(&a);
    ExpectNear(b.position(), {1, 2, 3});
    b.SetParent(nullptr, true);
    ExpectNear(b.position(), {1, 2, 3});
    // As a root, the node's local position equals its world position, (1, 2, 3). Passing false
    // carries those numbers over unchanged, so this time the node moves in the world.
    b.SetParent(&a, false);
    ExpectNear(b.localPosition(), {1, 2, 3});
    // The node has joined this parent twice and left it once; it must be listed once.
    EXPECT_EQ(a.childCount(), 1);
    EXPECT_EQ(a.GetChild(0), &b);
}

TEST_F(TransformTest, APositionCopyStopsWhenDroppedAndStartsAsTheNodeStands) {
    Transform& n = Node("n");
    n.setPosition({1, 2, 3});
    PositionCopy copy;
    // Setting the position left the node's world placement to be worked out later, so there is
    // nothing to hand over yet. The next read of position() works it out and fills the copy.
    n.CopyPositionTo(&copy);
    EXPECT_FALSE(copy.fresh) << "taken while the node was stale";
    (void)n.position();
    EXPECT_TRUE(copy.fresh);
    ExpectNear(copy.position, {1, 2, 3});
    PositionCopy second;
    n.CopyPositionTo(&second);  // the node moves its copy: the first is no longer written
    EXPECT_TRUE(second.fresh) << "taken while the node was clean";
    ExpectNear(second.position, {1, 2, 3});
    // Null ends the copying. The read after the move below matters, because a copy still attached
    // would be written at that moment.
    n.CopyPositionTo(nullptr);
    n.setPosition({4, 5, 6});
    (void)n.position();
    ExpectNear(copy.position, {1, 2, 3});
    ExpectNear(second.position, {1, 2, 3});
    EXPECT_TRUE(second.fresh) << "a dropped copy is left as it was";
}

// The refusal is silent and leaves both parents as they were. A loop of parents would make any
// walk up the chain endless.
TEST_F(TransformTest, ANodeCannotBecomeAChildOfItsDescendant) {
    Transform& a = Node("a");
    Transform& b = Node("b", &a);
    b.setLocalPosition({1, 0, 0});
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

// A chain of three nodes read after every kind of change anywhere above the leaf: the world
// placement a node keeps must always be the one its chain gives now, never an earlier one.
TEST_F(TransformTest, WorldPlacementFollowsEveryChangeAboveTheNode) {
    Transform& top = Node("top");
    Transform& mid = Node("mid", &top);
    Transform& leaf = Node("leaf", &mid);
    Transform& other = Node("other");
    mid.setLocalPosition({0, 0, 2});
    leaf.setLocalPosition({1, 0, 0});
    other.setPosition({0, 5, 0});
    // The chain's placement worked out by hand from the local values, for comparison.
    auto expected = [&] {
        // Multiplies from the root down using only local values, so no kept placement can hide an
        // error. At the start it gives (0, 0, 2) + (1, 0, 0) = (1, 0, 2). Column 3 of the product
        // holds the position.
        Matrix4 m(1.0f);
        std::vector<const Transform*> chain;
        for (const Transform* t = &leaf; t; t = t->parent()) chain.insert(chain.begin(), t);
        for (const Transform* t : chain)
            m = m * glm::translate(Matrix4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                glm::scale(Matrix4(1.0f), t->localScale());
        return Vector3(m[3]);
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other, so their order matters: moving the other node reaches the
    // leaf only after the middle one has been put under it. After the first two the leaf stands at
    // (5, 0, -1), and doubling the middle node takes it to (5, 0, -2).
    const Change changes[] = {
        {"top moves",
         [&] {
             top.setPosition({3, 0, 0});
         }},
        {"top turns",
         [&] {
             top.setRotation(Euler({0, 90, 0}));
         }},
        {"mid grows",
         [&] {
             mid.setLocalScale({2, 2, 2});
         }},
        {"mid turns locally",
         [&] {
             mid.RotateLocal({0, 0, 30});
         }},
        {"top moves in local terms",
         [&] {
             top.setLocalPosition({-1, 1, 0});
         }},
        {"mid re-parented keeping its place", [&] { mid.SetParent(&other, true); }},
        {"the new parent moves",
         [&] {
             other.setPosition({2, 2, 2});
         }},
        {"mid re-parented by its local values", [&] { mid.SetParent(&top, false); }},
        {"leaf placed in world terms",
         [&] {
             leaf.setPosition({4, 4, 4});
         }},
        {"top moves after the leaf was placed",
         [&] {
             top.setPosition({0, 0, 0});
         }},
    };
    // A copy of the leaf's position kept elsewhere, as the battle keeps its soldiers' places.
    PositionCopy copy;
    leaf.CopyPositionTo(&copy);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        (void)leaf.position();  // read before the change, so a stale copy would be kept
        ASSERT_TRUE(copy.fresh);
        // Taken after the read, so that only the change itself can account for a higher stamp.
        const std::uint64_t before = leaf.worldChangeStamp();
        c.apply();
        EXPECT_FALSE(copy.fresh) << "the copy is stale as soon as the node is";
        EXPECT_GT(leaf.worldChangeStamp(), before) << "what caches of the placement go by";
        // This read works the placement out again and refreshes the copy; until then the copy is
        // only marked stale.
        const Vector3 now = leaf.position();
        EXPECT_TRUE(copy.fresh);
        // Bytes can be compared because both hold the same computed value. The checks against the
        // hand-made product need a tolerance, as that takes another route.
        EXPECT_EQ(std::memcmp(&copy.position, &now, sizeof now), 0) << "the copy is the node's value to the bit";
        ExpectNear(leaf.position(), expected());
        ExpectNear(Vector3(leaf.localToWorldMatrix()[3]), expected());
        // The middle node stays the leaf's parent through every change, so its inverse must always
        // give back the leaf's local position.
        ExpectNear(mid.InverseTransformPoint(leaf.position()), leaf.localPosition());
    }
}

TEST(MathTest, LookRotationFacesTheDirection) {
    struct Case {
        Vector3 dir;
    };
    // Straight up is the awkward case, since it leaves no sideways direction to build from if up
    // is the reference. (1, 0, 1) is not of unit length, hence the normalising below.
    for (Case c : {Case{{1, 0, 0}}, Case{{0, 0, -1}}, Case{{1, 0, 1}}, Case{{0, 1, 0}}, Case{{0, 0, 1}}}) {
        Quaternion q = LookRotation(c.dir);
        Vector3 f = q * kForward;
        ExpectNear(f, glm::normalize(c.dir));
    }
    // A zero direction faces nowhere and cannot be normalised; the answer is no rotation.
    EXPECT_EQ(LookRotation({0, 0, 0}), Identity());
}

TEST(MathTest, InterpolationsClampAndTakeTheShortArc) {
    Quaternion a = Identity();
    Quaternion b = Euler({0, 90, 0});
    // Amounts outside 0 to 1 are clamped: 2 gives the end rotation and -1 the start.
    ExpectNear(Slerp(a, b, 2.0f) * kForward, b * kForward);
    ExpectNear(Nlerp(a, b, -1.0f) * kForward, kForward);
    // Half of a 90 degree turn is 45 degrees, which takes forward to about (0.71, 0, 0.71).
    Vector3 half = Slerp(a, b, 0.5f) * kForward;
    ExpectNear(half, glm::normalize(Vector3(1, 0, 1)));
    // b and -b are the same rotation: the blend must not swing the long way round.
    ExpectNear(Nlerp(a, -b, 0.5f) * kForward, glm::normalize(Vector3(1, 0, 1)));
}
