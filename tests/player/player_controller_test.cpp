// The player controller: zone speeds, the joystick relative to the camera, heading, animation
// states, control switching, restart and the carrying of wounded soldiers.
#include <cmath>
#include <vector>

#include "player/player_test_support.h"
#include "platform/math.h"

#if __has_include("units/allied_soldier.cpp") && __has_include("units/soldier.cpp")
// Defined only when the sources of both soldier classes can be found. Where it is missing, the
// preprocessor reads the name as 0 in the #if further down and leaves out the tests that carry
// bodies.
#define OUTPOST_HAVE_ALLIED_SOLDIER 1
#include "units/allied_soldier.h"
#include "support/case_printing.h"
#endif

namespace outpost {
namespace {

using testing::EventCounter;
using testing::GameSceneTest;

constexpr int Anim(AnimationType a) { return static_cast<int>(a); }

// Reads the body's velocity right after the player's physics step, before the body moves.
struct VelocityProbe : engine::Behaviour {
    // Has to be set before the first physics step, because FixedUpdate uses it unchecked; SetUp
    // does so right after adding the probe.
    engine::Rigidbody* body = nullptr;
    float lastSpeed = 0.0f;
    // The highest speed since the probe was made. It is not reset, so a single step above the
    // limit stays visible at the end of a test.
    float maxSpeed = 0.0f;
    void FixedUpdate() override {
        lastSpeed = glm::length(body->velocity);
        if (lastSpeed > maxSpeed) maxSpeed = lastSpeed;
    }
};

class PlayerControllerTest : public GameSceneTest {
  protected:
    // The first frame lets the scene's behaviours start. The probe is made after the player, so
    // that its FixedUpdate comes after the player's and sees the velocity that step has set.
    void SetUp() override {
        BuildScene();
        world->StepFrames(1);
        probe = world->CreateGameObject("Probe")->AddComponent<VelocityProbe>();
        probe->body = player.body;
    }
    // Writes the transform directly and so takes effect at once, unlike Teleporting, which waits
    // for a physics step.
    void PlaceAt(engine::Vector3 p) { player.controller->transform().setPosition(p); }
    VelocityProbe* probe = nullptr;
};

TEST_F(PlayerControllerTest, CreationFindsBodyCameraAndModelAndPreparesTheStack) {
    EXPECT_EQ(player.controller->m_rigidbody.get(), player.body);
    EXPECT_EQ(player.controller->_camera.get(), camera);
    EXPECT_EQ(player.controller->rotator.get(), player.model);  // the first child node
    // The stack's places are made in advance, while it holds no tokens yet.
    EXPECT_EQ(player.stacking->transforms.size(), 50u);
    EXPECT_FALSE(player.controller->canControl);
}

OUTPOST_PRINT_CASES_BY_NAME()

struct ZoneCase {
    const char* name;
    float z;
    bool rescue;
    float speed;
    bool warZone;
    AnimationType touched;
    AnimationType released;
};

// PlayerControllerTest already brings the ::testing::Test base, so only the parameter interface is
// added.
class PlayerZoneTest : public PlayerControllerTest, public ::testing::WithParamInterface<ZoneCase> {};

// Sideways input keeps the character on its depth while it runs.
TEST_P(PlayerZoneTest, SpeedLimitAndAnimationFollowTheDepthAndTheLoad) {
    const ZoneCase& c = GetParam();
    PlaceAt(engine::Vector3(0.0f, 0.0f, c.z));
    // Set before control is given, so that the first controlled step already sees the load.
    player.controller->rescue = c.rescue;
    player.controller->CanControl(true);
    input.horizontal = 1.0f;
    world->StepFrames(30);
    EXPECT_FLOAT_EQ(player.controller->speed, c.speed);
    EXPECT_EQ(player.controller->warZone, c.warZone);
    EXPECT_EQ(player.Anim(), Anim(c.touched));
    // The velocity change is clamped back to the limit at every step.
    EXPECT_NEAR(probe->lastSpeed, c.speed, 1e-4f);
    EXPECT_LE(probe->maxSpeed, c.speed + 1e-4f);

    input.horizontal = 0.0f;
    // Three frames of 1/60 s make 0.05 s, which holds at least two physics steps of 0.02 s, enough
    // for the released stick to be noticed.
    world->StepFrames(3);
    EXPECT_EQ(player.Anim(), Anim(c.released));

    player.controller->CanControl(false);
    // Taking control away must show the same resting animation that releasing the stick has just
    // produced.
    EXPECT_EQ(player.Anim(), Anim(c.released));
}

// The line itself still belongs to the base: 25 keeps 5.5 and the upright run, while 25.01 gives
// 2.5 and the crawl. Carrying sets 4.5 and its own animations on both sides, yet warZone still
// follows the depth. The case names become part of the test names, so they may hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Zones, PlayerZoneTest,
    ::testing::Values(
        ZoneCase{"Base", 20.0f, false, 5.5f, false, AnimationType::Run, AnimationType::Idle},
        ZoneCase{"ExactlyAtTheWarZoneLine", 25.0f, false, 5.5f, false, AnimationType::Run, AnimationType::Idle},
        ZoneCase{"JustBeyondTheLine", 25.01f, false, 2.5f, true, AnimationType::CrawlFwd, AnimationType::IdleCraw},
        ZoneCase{"CarryingInTheBase", 20.0f, true, 4.5f, false, AnimationType::RunResque, AnimationType::IdleResque},
        ZoneCase{"CarryingInTheWarZone", 30.0f, true, 4.5f, true, AnimationType::RunResque, AnimationType::IdleResque}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PlayerControllerTest, WithoutControlNothingIsUpdated) {
    // Beyond the war zone line and with the stick pushed, so an update would show: warZone would
    // turn true and the speed would change to 2.5.
    PlaceAt(engine::Vector3(0.0f, 0.0f, 30.0f));
    input.vertical = 1.0f;
    world->StepFrames(10);
    EXPECT_FALSE(player.controller->warZone);
    // 5.0 is none of the speeds that the zones or a load set, so finding it proves that no such
    // choice was made.
    EXPECT_FLOAT_EQ(player.controller->speed, 5.0f);  // the construction value
    EXPECT_FLOAT_EQ(probe->maxSpeed, 0.0f);
    EXPECT_EQ(player.controller->moveVector, engine::Vector3(0.0f));
}

TEST_F(PlayerControllerTest, CanControlFalseShowsTheRestingAnimationOfTheCurrentMode) {
    PlaceAt(engine::Vector3(0.0f, 0.0f, 30.0f));
    player.controller->CanControl(true);
    input.vertical = 1.0f;
    world->StepFrames(5);
    ASSERT_EQ(player.Anim(), Anim(AnimationType::CrawlFwd));
    player.controller->CanControl(false);
    EXPECT_FALSE(player.controller->canControl);
    EXPECT_EQ(player.Anim(), Anim(AnimationType::IdleCraw));
    player.controller->rescue = true;
    // Control is already off, yet the call must choose the resting animation again, now for the
    // carrying mode. The load is checked ahead of the zone, since the character still stands
    // beyond the line.
    player.controller->CanControl(false);
    EXPECT_EQ(player.Anim(), Anim(AnimationType::IdleResque));
}

TEST_F(PlayerControllerTest, TheJoystickIsReadRelativeToTheCamera) {
    player.controller->CanControl(true);
    // Camera turned to look along +x: pushing forward runs along +x.
    camera->transform().setRotation(engine::LookRotation(engine::Vector3(1.0f, 0.0f, 0.0f)));
    input.vertical = 1.0f;
    // One frame of 1/60 s is shorter than a physics step of 0.02 s; two frames are sure to contain
    // one.
    world->StepFrames(2);
    EXPECT_NEAR(player.controller->moveVector.x, 1.0f, 1e-5f);
    EXPECT_NEAR(player.controller->moveVector.z, 0.0f, 1e-5f);

    // A camera looking down at 45 degrees: normalised before the height is dropped, so forward
    // input gives a shorter move vector.
    camera->transform().setRotation(engine::LookRotation(engine::Vector3(0.0f, -1.0f, 1.0f)));
    world->StepFrames(2);
    // The view direction (0, -1, 1) normalised is (0, -0.707, 0.707). Setting y to zero without
    // normalising again leaves a length of 0.707.
    EXPECT_NEAR(player.controller->moveVector.z, std::sqrt(0.5f), 1e-4f);
    EXPECT_FLOAT_EQ(player.controller->moveVector.y, 0.0f);
    EXPECT_NEAR(glm::length(player.controller->moveVector), std::sqrt(0.5f), 1e-4f);
}

TEST_F(PlayerControllerTest, TheModelTurnsTowardsTravelAndKeepsItsHeadingWhenReleased) {
    player.controller->CanControl(true);
    input.horizontal = 1.0f;
    // The turn takes time, so the model gets a second and a half to settle on the direction of
    // travel.
    world->StepFrames(90);
    const engine::Vector3 heading = player.model->forward();
    EXPECT_NEAR(heading.x, 1.0f, 1e-3f);
    // The sideways part is the sharper test: a heading 0.01 radians off changes x by only 0.00005
    // but z by 0.01.
    EXPECT_NEAR(heading.z, 0.0f, 1e-2f);
    // The character's own node is not turned, only the model.
    EXPECT_NEAR(player.controller->transform().forward().z, 1.0f, 1e-5f);

    const engine::Quaternion before = player.model->localRotation();
    input.horizontal = 0.0f;
    world->StepFrames(30);
    const engine::Quaternion after = player.model->localRotation();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(before, after)), 1.0f, 1e-6f);
    EXPECT_EQ(player.Anim(), Anim(AnimationType::Idle));
}

TEST_F(PlayerControllerTest, TeleportingIsAPhysicsMoveAppliedAtTheNextStep) {
    const engine::Vector3 target(12.0f, 0.0f, 3.0f);
    player.controller->Teleporting(target);
    // The pending move is an optional that is dereferenced on the next line, so the test has to
    // stop if it is empty.
    ASSERT_TRUE(player.body->pendingMove().has_value());
    EXPECT_EQ(*player.body->pendingMove(), target);
    EXPECT_NE(player.Position(), target);  // not at once
    world->StepFrames(2);
    EXPECT_NEAR(glm::distance(player.Position(), target), 0.0f, 1e-4f);
}

TEST_F(PlayerControllerTest, DeathTakesControlAndShowsTheDeathAnimation) {
    player.controller->CanControl(true);
    input.vertical = 1.0f;
    world->StepFrames(3);
    // Raised through the global event, not called on the controller; the checks follow without a
    // frame in between, so the reaction has to be immediate.
    GlobalEventManager::PlayerDead();
    EXPECT_FALSE(player.controller->canControl);
    EXPECT_EQ(player.Anim(), Anim(AnimationType::Death));
    world->StepFrames(5);  // no physics step overwrites it without control
    EXPECT_EQ(player.Anim(), Anim(AnimationType::Death));
}

TEST_F(PlayerControllerTest, RestartPutsTheCharacterBackWithNothingCarried) {
    GiveTokens(3);
    engine::GameObject* lying = FieldToken(engine::Vector3(5.0f, 0.0f, 5.0f));
    player.health->Damage(player.health->maxHealth + 40);  // dead
    // Makes sure the character really is dead; otherwise the later check that Restart revives it
    // would pass without proving anything.
    ASSERT_TRUE(player.health->isDead);
    // Given after the damage, because death takes control away and Restart must have something to
    // switch off.
    player.controller->CanControl(true);
    player.controller->bodies = 2;
    player.controller->rescue = true;
    player.controller->warZone = true;
    player.stol->SetActive(true);
    PlaceAt(engine::Vector3(8.0f, 0.0f, 40.0f));
    player.controller->transform().setRotation(engine::Euler(engine::Vector3(0.0f, 90.0f, 0.0f)));
    // A turn different from the character's own 90 degrees, so the two can be told apart after the
    // restart.
    const engine::Quaternion modelTurn = engine::Euler(engine::Vector3(0.0f, 45.0f, 0.0f));
    player.model->setLocalRotation(modelTurn);

    player.controller->Restart();

    EXPECT_FALSE(player.controller->canControl);
    EXPECT_EQ(player.stacking->tokenCount, 0);
    EXPECT_EQ(ActiveTokens(), 0);  // the carried ones and the one on the field
    EXPECT_FALSE(lying->activeSelf());
    EXPECT_FALSE(player.health->isDead);
    EXPECT_EQ(player.health->health, player.health->maxHealth);
    EXPECT_TRUE(player.health->fullHealth);
    // With health back at its maximum the bar is hidden as well.
    EXPECT_FALSE(player.healthBar->gameObject().activeSelf());
    EXPECT_EQ(player.controller->bodies, 0);
    EXPECT_TRUE(player.controller->soldiers.empty());
    EXPECT_FALSE(player.stol->activeSelf());
    EXPECT_FALSE(player.controller->warZone);
    EXPECT_FALSE(player.controller->rescue);
    EXPECT_EQ(player.Anim(), Anim(AnimationType::Idle));
    // Read without stepping a frame, so the restart moves the character at once. The place lies
    // short of the war zone line at 25, in keeping with the cleared warZone.
    EXPECT_EQ(player.Position(), engine::Vector3(0.0f, 0.0f, 22.5f));
    EXPECT_NEAR(std::abs(glm::dot(player.controller->transform().rotation(), engine::Identity())), 1.0f, 1e-6f);
    // The model's own turn is left as it was.
    EXPECT_NEAR(std::abs(glm::dot(player.model->localRotation(), modelTurn)), 1.0f, 1e-6f);
}

TEST_F(PlayerControllerTest, AnEmptyUnloadHandsNothingOver) {
    EventCounter unloaded(GlobalEventManager::OnPlayerUnloadNewBody);
    EXPECT_FALSE(player.controller->CheckAvailableBody());
    // With nothing carried the result is Soldier, the same value as for a real body of that class.
    // The result alone cannot tell the two apart; CheckAvailableBody can. The count must also stay
    // at 0 and not go negative.
    EXPECT_EQ(player.controller->UnloadBody(player.layingPoints), SoldierClass::Soldier);
    EXPECT_EQ(player.controller->bodies, 0);
    EXPECT_EQ(unloaded.count, 0);
    EXPECT_TRUE(player.controller->CheckCanTakeBody());
}

#if OUTPOST_HAVE_ALLIED_SOLDIER
// Wounded allied soldiers carried on the laying point.
class PlayerBodyTest : public PlayerControllerTest {
  protected:
    // Makes a soldier lying at a given place. The class is set after the component has been added,
    // and the world owns the object.
    AlliedSoldier* Body(const char* name, SoldierClass cls, engine::Vector3 at) {
        engine::GameObject* o = world->CreateGameObject(name);
        o->transform().setPosition(at);
        auto* s = o->AddComponent<AlliedSoldier>();
        s->soldierClass = cls;
        return s;
    }
};

TEST_F(PlayerBodyTest, TheFirstBodySwitchesToRescueAndFliesOntoTheLayingPoint) {
    EventCounter loaded(GlobalEventManager::OnPlayerLoadNewBody);
    AlliedSoldier* s = Body("Wounded", SoldierClass::Soldier, engine::Vector3(3.0f, 0.0f, 30.0f));
    player.controller->LoadBody(s);
    // Count, mode, stretcher flag and event are all checked before any frame runs: the bookkeeping
    // is done inside LoadBody, and only the flight onto the laying point takes time.
    EXPECT_EQ(player.controller->bodies, 1);
    EXPECT_TRUE(player.controller->rescue);
    EXPECT_TRUE(player.stol->activeSelf());
    EXPECT_EQ(loaded.count, 1);
    ASSERT_EQ(player.controller->soldiers.size(), 1u);
    EXPECT_EQ(player.controller->soldiers[0].get(), s);
    world->StepFrames(25);
    EXPECT_EQ(s->transform().parent(), player.layingPoints);
    // One offsetBody above the laying point's own place.
    EXPECT_NEAR(s->transform().localPosition().y, player.layingPoints->localPosition().y + 0.2f, 1e-5f);

    PlaceAt(engine::Vector3(0.0f, 0.0f, 30.0f));
    player.controller->CanControl(true);
    input.vertical = 1.0f;
    world->StepFrames(3);
    // The character stands at depth 30, where it would crawl at 2.5 with empty hands; the load
    // makes it run at 4.5.
    EXPECT_FLOAT_EQ(player.controller->speed, 4.5f);
    EXPECT_EQ(player.Anim(), Anim(AnimationType::RunResque));
}

TEST_F(PlayerBodyTest, TheEleventhBodyWithMaxTenIsNotTaken) {
    EventCounter loaded(GlobalEventManager::OnPlayerLoadNewBody);
    std::vector<AlliedSoldier*> all;
    // The index serves as the x position, so the eleventh body waits at x = 10, where the last
    // check looks for it.
    for (int i = 0; i < 11; ++i) all.push_back(Body("W", SoldierClass::Soldier, engine::Vector3(float(i), 0, 30)));
    for (int i = 0; i < 10; ++i) player.controller->LoadBody(all[i]);
    ASSERT_FALSE(player.controller->CheckCanTakeBody());
    // Called although CheckCanTakeBody has just said no: LoadBody has to refuse by itself, without
    // counting, raising the event or moving the soldier.
    player.controller->LoadBody(all[10]);
    // Long enough for an accepted body to have reached the laying point, so the unchanged place
    // below really means a refusal.
    world->StepFrames(25);
    EXPECT_EQ(player.controller->bodies, 10);
    EXPECT_EQ(player.controller->soldiers.size(), 10u);
    EXPECT_EQ(loaded.count, 10);
    EXPECT_EQ(all[10]->transform().parent(), nullptr);
    EXPECT_EQ(all[10]->transform().position(), engine::Vector3(10.0f, 0.0f, 30.0f));
}

TEST_F(PlayerBodyTest, BodiesAreHandedOverLastTakenFirstAndOnlyTheLastRaisesTheEvent) {
    EventCounter unloaded(GlobalEventManager::OnPlayerUnloadNewBody);
    AlliedSoldier* a = Body("A", SoldierClass::Soldier, engine::Vector3(1, 0, 30));
    AlliedSoldier* b = Body("B", SoldierClass::Grenadier, engine::Vector3(2, 0, 30));
    AlliedSoldier* c = Body("C", SoldierClass::MortarGunner, engine::Vector3(3, 0, 30));
    // The three classes differ, so each value UnloadBody returns shows which body came off: loaded
    // a, b, c, they must leave as c, b, a.
    for (AlliedSoldier* s : {a, b, c}) player.controller->LoadBody(s);
    world->StepFrames(25);
    engine::Transform* bed = &world->CreateGameObject("Bed")->transform();
    bed->setPosition(engine::Vector3(-6.0f, 0.0f, 4.0f));

    EXPECT_EQ(player.controller->UnloadBody(bed), SoldierClass::MortarGunner);
    EXPECT_EQ(c->transform().parent(), nullptr);  // detached at once
    // Two bodies remain, so the event is held back and the carrying state stays on until the third
    // call.
    EXPECT_EQ(unloaded.count, 0);
    EXPECT_TRUE(player.stol->activeSelf());
    EXPECT_TRUE(player.controller->rescue);
    EXPECT_EQ(player.controller->UnloadBody(bed), SoldierClass::Grenadier);
    EXPECT_EQ(unloaded.count, 0);
    EXPECT_EQ(player.controller->UnloadBody(bed), SoldierClass::Soldier);
    EXPECT_EQ(unloaded.count, 1);
    EXPECT_FALSE(player.stol->activeSelf());
    EXPECT_FALSE(player.controller->rescue);
    // No frame has run since the last hand-over, so UnloadBody itself must have put back the speed
    // for empty hands.
    EXPECT_FLOAT_EQ(player.controller->speed, 5.5f);
    EXPECT_EQ(player.controller->bodies, 0);
    EXPECT_TRUE(player.controller->soldiers.empty());
    world->StepFrames(25);
    // The flight to the bed ends with the soldier's object switched off. The objects still exist,
    // so the pointers may be read here.
    for (AlliedSoldier* s : {a, b, c}) EXPECT_FALSE(s->gameObject().activeSelf());
}
#endif

}  // namespace
}  // namespace outpost
