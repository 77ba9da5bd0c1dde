// Players leave their poses owed until a node is looked at: whatever reads or writes a bone, or
// anything hanging from it, must see exactly what posing at once would have shown.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/world.h"

using namespace engine;

namespace {

const int kAnimState = Animator::StringToHash("AnimState");

AnimationTrack Track(std::string node, AnimationTrack::Property property, std::vector<Vector3> values) {
    AnimationTrack t;
    t.node = std::move(node);
    t.property = property;
    for (std::size_t i = 0; i < values.size(); ++i) t.times.push_back(static_cast<float>(i));
    t.values = std::move(values);
    return t;
}

ClipPtr Clip(std::string name, std::vector<AnimationTrack> tracks) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = 2.0f;
    c->tracks = std::move(tracks);
    return c;
}

// A figure whose torso sways and whose arm swings, with a hand (no track) hanging off the arm.
struct Figure {
    GameObject* root;
    Animator* animator;
    Transform* torso;
    Transform* arm;
    Transform* hand;
};

Figure MakeFigure(World& world, Vector3 at) {
    using P = AnimationTrack::Property;
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Figure";
    controller->states[1] =
        Clip("Swing", {Track("Torso", P::LocalEulerAngles, {{0, 0, 0}, {0, 40, 10}, {0, 0, 0}}),
                       Track("Arm", P::LocalEulerAngles, {{0, 0, 0}, {-80, 0, 0}, {0, 0, 0}}),
                       Track("Arm", P::LocalPosition, {{0.3f, 0.4f, 0}, {0.3f, 0.5f, 0.1f}, {0.3f, 0.4f, 0}})});
    controller->states[2] = Clip("Lean", {Track("Torso", P::LocalEulerAngles, {{20, 0, 0}, {30, 0, 0}, {20, 0, 0}})});
    GameObject* root = world.CreateGameObject("Figure");
    root->transform().setPosition(at);
    GameObject* torso = world.CreateGameObject("Torso", &root->transform());
    torso->transform().setLocalPosition({0, 1, 0});
    GameObject* arm = world.CreateGameObject("Arm", &torso->transform());
    GameObject* hand = world.CreateGameObject("Hand", &arm->transform());
    hand->transform().setLocalPosition({0, -0.3f, 0});
    auto* animator = root->AddComponent<Animator>();
    animator->controller = controller;
    animator->SetInteger(kAnimState, 1);
    return {root, animator, &torso->transform(), &arm->transform(), &hand->transform()};
}

// The hand's world position composed from the locals down the chain, as posing at once gives it.
Vector3 HandByLocals(const Figure& f) {
    Matrix4 m = f.root->transform().localToWorldMatrix();
    for (const Transform* t : {f.torso, f.arm}) {
        m = m * glm::translate(Matrix4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
            glm::scale(Matrix4(1.0f), t->localScale());
    }
    return Vector3(m * Vector4(f.hand->localPosition(), 1.0f));
}

template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// A figure looked at every frame and one looked at only at the end stand in the same pose to the
// bit, and a hand hanging from a posed bone follows it even when it was read just before.
TEST(OwedPose, LookingLateOrEveryFrameGivesTheSamePose) {
    World world;
    Figure watched = MakeFigure(world, {0, 0, 0});
    Figure unwatched = MakeFigure(world, {0, 0, 0});
    const Vector3 handAtRest = watched.hand->position();
    for (int frame = 0; frame < 50; ++frame) {
        world.StepFrames(1);
        const Vector3 hand = watched.hand->position();  // the hand first: the bones above it owe their pose
        EXPECT_NEAR(glm::distance(hand, HandByLocals(watched)), 0.0f, 1e-5f) << frame;
    }
    EXPECT_GT(glm::distance(watched.hand->position(), handAtRest), 0.05f);
    EXPECT_TRUE(SameBits(unwatched.hand->position(), watched.hand->position()));
    EXPECT_TRUE(SameBits(unwatched.arm->position(), watched.arm->position()));
    EXPECT_TRUE(SameBits(unwatched.torso->localRotation(), watched.torso->localRotation()));
}

// A copy of a posed node's position is never taken for fresh while its pose is owed.
TEST(OwedPose, APositionCopyIsStaleWhilePoseIsOwedAndTheNodesValueOnceRead) {
    World world;
    Figure f = MakeFigure(world, {0, 0, 0});
    PositionCopy copy;
    f.hand->CopyPositionTo(&copy);
    for (int frame = 0; frame < 20; ++frame) {
        world.StepFrames(1);
        EXPECT_FALSE(copy.fresh) << frame;
        const Vector3 hand = f.hand->position();
        EXPECT_TRUE(copy.fresh) << frame;
        EXPECT_TRUE(SameBits(copy.position, hand)) << frame;
    }
}

// What other code writes to a bone after the animation phase stands, as it did when the pose was
// written first; the next frame's pose puts the bone back.
TEST(OwedPose, AWriteAfterTheAnimationPhaseWins) {
    World world;
    Figure f = MakeFigure(world, {0, 0, 0});
    world.StepFrames(10);
    f.arm->setLocalRotation(Euler({0, 90, 0}));
    EXPECT_NEAR(std::abs(glm::dot(f.arm->localRotation(), Euler({0, 90, 0}))), 1.0f, 1e-6f);
    world.StepFrames(1);
    EXPECT_LT(std::abs(glm::dot(f.arm->localRotation(), Euler({0, 90, 0}))), 0.99f);
}

// A new state's clip has no arm track: the arm keeps the pose the old clip left, not its rest.
TEST(OwedPose, ANewClipLeavesTheOldPoseWhereItHasNoTrack) {
    World world;
    Figure f = MakeFigure(world, {0, 0, 0});
    Figure twin = MakeFigure(world, {0, 0, 0});
    world.StepFrames(20);
    const Quaternion armBefore = twin.arm->localRotation();  // the twin is read before the change
    f.animator->SetInteger(kAnimState, 2);
    twin.animator->SetInteger(kAnimState, 2);
    world.StepFrames(5);
    EXPECT_LT(std::abs(glm::dot(armBefore, Identity())), 0.999f);
    EXPECT_TRUE(SameBits(f.arm->localRotation(), armBefore));
    EXPECT_TRUE(SameBits(twin.arm->localRotation(), armBefore));
}

// Two players posing one node: the one that advances later in the frame (clip players come after
// animators) shows, however the reads fall.
TEST(OwedPose, OfTwoPlayersOnOneNodeTheLaterShows) {
    World world;
    Figure f = MakeFigure(world, {0, 0, 0});
    auto* player = f.root->AddComponent<Animation>();
    player->clips = {
        Clip("Raise", {Track("Arm", AnimationTrack::Property::LocalPosition, {{0, 2, 0}, {0, 3, 0}, {0, 2, 0}})})};
    player->Play("Raise");
    for (int frame = 0; frame < 30; ++frame) {
        world.StepFrames(1);
        if (frame % 3 == 0) continue;  // some frames nobody looks
        EXPECT_GE(f.arm->localPosition().y, 2.0f) << frame;
    }
}

// A collider hanging from a bone is found where the bone's pose put it, though nothing else
// looked at the bone.
TEST(OwedPose, QueriesFindCollidersWhereThePosePutThem) {
    World world;
    Figure f = MakeFigure(world, {0, 0, 0});
    auto* sphere = f.hand->gameObject().AddComponent<SphereCollider>();
    sphere->radius = 0.05f;
    world.StepFrames(1);
    for (int frame = 0; frame < 30; ++frame) {
        world.StepFrames(1);
        Collider* hits[2] = {};
        const Vector3 expected = HandByLocals(f);
        EXPECT_EQ(Physics::OverlapSphereNonAlloc(expected, 0.01f, hits, 2), 1) << frame;
    }
}

// A figure (or one of its bones) destroyed while its pose is owed goes cleanly.
TEST(OwedPose, DestroyingWhileAPoseIsOwedIsSafe) {
    World world;
    Figure f = MakeFigure(world, {0, 0, 0});
    Figure g = MakeFigure(world, {1, 0, 0});
    world.StepFrames(3);
    world.Destroy(&f.arm->gameObject());
    world.StepFrames(3);
    EXPECT_NEAR(glm::distance(f.torso->position(), Vector3(0, 1, 0)), 0.0f, 1e-5f);
    world.Destroy(g.root);
    world.StepFrames(2);
    world.Destroy(f.root);
    world.StepFrames(1);
}
