// The animation content: the shipped file loads, its controllers cover every state the game sets,
// weapons fire at readable rates, clips move nodes the models have; malformed files are refused
// with the JSON path of the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <ostream>

#include "building_kinds/armory.h"
#include "building_kinds/auto_medic.h"
#include "building_kinds/barracks.h"
#include "building_kinds/hospital.h"
#include "combat/weapon_kinds.h"
#include "content/animation_loader.h"
#include "models/models.h"
#include "platform/animation/animator.h"
#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/world.h"

using namespace outpost::content;
namespace models = outpost::models;

namespace {

// Built from a macro that must expand to a string literal, so the tests find the file through the
// source tree and not through the working directory.
const std::string kShipped = std::string(OUTPOST_SOURCE_DIR) + "/content/animation.json";

// The shipped library, loaded once; a failed load shows every fault.
const AnimationLibrary& Shipped() {
    // The function-local static parses the file on the first call and keeps the result until the
    // program ends, so the reference returned below, and clips reached through it, stay usable in
    // every test.
    static const AnimationLoadResult result = LoadAnimationFile(kShipped);
    // This check stands outside the static's initialiser and runs on each call. A broken file
    // therefore fails every test that relies on the library, whichever runs first or alone, and
    // not just the one that triggered the load.
    EXPECT_TRUE(result.ok()) << result.Report();
    return result.library;
}

// Receives clip events by name, as ShootEvent does on a soldier.
class ShotCounter final : public engine::Behaviour {
  public:
    // Registers one handler per event name at construction, so the component can receive clip
    // events as soon as it is added to an object.
    ShotCounter() {
        for (const char* name : {"Shot", "ShotWithHideWeapon", "ShowWeapon"}) {
            // The handler outlives this loop, so it captures its own string copy of the name and
            // uses it as the key into times.
            std::string n = name;
            // Each call appends the world's current time, which leaves the list in firing order
            // and makes its size the number of events received. The captured this ties the handler
            // to the component's lifetime.
            RegisterMethod(n, [this, n] { times[n].push_back(world().time()); });
        }
    }
    // Event name to the world times at which it arrived. A name gets its entry with its first
    // event, or when a test asks for it with the index operator, which then yields an empty list.
    std::map<std::string, std::vector<double>> times;
};

// Values of AnimationSoldier and AnimationType used below.
constexpr int kSoldierDeath = 0, kSoldierRun = 2, kThrowGrenade = 3, kShot = 4, kSoldierIdle = 5, kMortar = 6,
              kShot3 = 12;

// Counts the clip's events whose function equals the given name exactly, so "Shot" does not also
// count "ShotWithHideWeapon".
int CountOf(const engine::AnimationClip& clip, std::string_view function) {
    return static_cast<int>(std::count_if(clip.events.begin(), clip.events.end(),
                                          [&](const engine::AnimationEvent& e) { return e.function == function; }));
}

// Gives a track's value at a time by linear interpolation between the two keys around it. The
// track needs at least one key, ascending times and as many values as times, which are the rules
// the loader enforces. With keys at 0 and 1.5 holding 0 and -90, time 0.5 gives f = 1/3 and the
// value -30.
engine::Vector3 Sample(const engine::AnimationTrack& t, float time) {
    // Outside its keys a track holds its first or last value. A track with a single key is thereby
    // constant and never reaches the loop.
    if (time <= t.times.front()) return t.values.front();
    if (time >= t.times.back()) return t.values.back();
    // Stops at the first key at or after the time. The key before it lies strictly earlier, since
    // the previous round, or the clamp for key 0, has already ruled it out.
    for (std::size_t i = 1; i < t.times.size(); ++i)
        if (time <= t.times[i]) {
            // The divisor cannot be zero, because the loader refuses two keys with the same time.
            // f runs from just above 0 to 1 within the segment.
            const float f = (time - t.times[i - 1]) / (t.times[i] - t.times[i - 1]);
            return t.values[i - 1] + (t.values[i] - t.values[i - 1]) * f;
        }
    // An ordinary time has been answered by the clamps or the loop. What arrives here is a time
    // that fails every comparison, such as NaN.
    return t.values.back();
}

}  // namespace

// ---- The shipped content ------------------------------------------------------------------------

TEST(ShippedAnimations, LoadWithoutFaults) {
    // Loads the file afresh instead of through Shipped(), so this test judges a result of its own
    // and does not depend on what was loaded before.
    const AnimationLoadResult result = LoadAnimationFile(kShipped);
    EXPECT_TRUE(result.ok()) << result.Report();
    // FindController answers an unknown name with null, so these two lines hold the names that the
    // later tests look up.
    EXPECT_NE(result.library.FindController("player"), nullptr);
    EXPECT_NE(result.library.FindController("soldier"), nullptr);
}

// One row per shipped controller: the controller's name in the file, the enumeration its state
// values come from, and the state it must start in.
struct ControllerCase {
    const char* controller;
    // Handed to AnimStateEnum as text, so it must be spelled as the loader knows the enumeration.
    const char* enumName;
    int defaultState;
};
// GoogleTest finds this overload by the argument's type and prints the row by name in its output,
// where it would otherwise dump the struct's bytes.
void PrintTo(const ControllerCase& c, std::ostream* os) { *os << c.controller; }

// Holds no state of its own; it ties the row type to the test below, which runs once per row of
// the table.
class ShippedControllers : public ::testing::TestWithParam<ControllerCase> {};

// Each value of "AnimState" the game sets must enter a state with a clip; a soldier that nobody
// has told what to do yet stands idle (0 would show him dead).
TEST_P(ShippedControllers, CoverEveryValueOfTheirEnumeration) {
    const ControllerCase c = GetParam();
    engine::ControllerPtr ctrl = Shipped().FindController(c.controller);
    ASSERT_NE(ctrl, nullptr);
    // The expected values come from the loader's own table of the enumeration, so a value added
    // there is demanded from the content without a change to this test.
    auto values = AnimStateEnum(c.enumName);
    // An empty list would let the loop below pass without checking a single state.
    ASSERT_FALSE(values.empty());
    for (const AnimStateName& v : values) {
        auto it = ctrl->states.find(v.value);
        // An ASSERT and not an EXPECT, because the next line dereferences the iterator.
        ASSERT_NE(it, ctrl->states.end()) << c.controller << " has no state for " << v.name;
        EXPECT_NE(it->second, nullptr) << v.name;
    }
    // Every value has been found above, so with distinct values an equal count also proves the
    // reverse: the controller holds no state outside the enumeration.
    EXPECT_EQ(ctrl->states.size(), values.size());
    // The player must start in state 0 and the soldier in state 5. The soldier's case matters
    // most, since a default of 0 would enter his death state.
    EXPECT_EQ(ctrl->defaultState, c.defaultState);
}

INSTANTIATE_TEST_SUITE_P(Table, ShippedControllers,
                         ::testing::Values(ControllerCase{"player", "AnimationType", 0},
                                           ControllerCase{"soldier", "AnimationSoldier", kSoldierIdle}));

// How often each weapon's firing state delivers its shooting events, measured by playing the state
// on an animator for 12 seconds at 1/60 s per frame.
struct FireRateCase {
    // A label for messages and for the test's name; it is not looked up among the weapon kinds.
    const char* weapon;
    // The number written to "AnimState", which selects the firing state to play.
    int state;
    // The clip event counted as a shot. The grenade uses "ShotWithHideWeapon", the other rows use
    // "Shot".
    const char* function;
    float perSecond;  // expected average rate
};
void PrintTo(const FireRateCase& c, std::ostream* os) { *os << c.weapon << " state " << c.state; }

// The parameterised tests register as "Table/ShippedFireRates", so the plain tests further down
// can carry the same suite name and still form a suite of their own.
class ShippedFireRates : public ::testing::TestWithParam<FireRateCase> {};

// Puts a soldier together from the parts a clip needs, a model with nodes to pose, a receiver for
// events and an animator, then lets world time run and counts what the receiver got.
TEST_P(ShippedFireRates, FireAtTheirWeaponsPace) {
    const FireRateCase c = GetParam();
    engine::World world;
    engine::GameObject* soldier = world.CreateGameObject("Soldier");
    models::Build(*soldier, "soldier", outpost::SoldierOwn::Allied);
    // Goes onto the same object as the animator, so the events of the clip find its registered
    // methods there.
    auto* counter = soldier->AddComponent<ShotCounter>();
    auto* animator = soldier->AddComponent<engine::Animator>();
    animator->controller = Shipped().FindController("soldier");
    ASSERT_NE(animator->controller, nullptr);
    // Set before the first step, so the measured time is spent in the firing state and not in the
    // controller's default, which is idle.
    animator->SetInteger("AnimState", c.state);
    const float seconds = 12.0f;
    // 12 seconds at 60 frames each make 720 steps.
    world.StepFrames(static_cast<int>(seconds * 60));
    // The index operator turns "never fired" into an empty list and so a count of 0. The reference
    // stays valid when the loop below adds further names, since inserting into a std::map moves no
    // existing entry.
    const auto& shots = counter->times[c.function];
    // The rows expect 24 rifle shots, 40 from the machine gun, 6 grenades and 4 mortar shells in
    // the 12 seconds.
    const float expected = c.perSecond * seconds;
    // One shot of tolerance covers the edges of the window, where a shot due right at the start or
    // the end may fall on either side.
    EXPECT_NEAR(static_cast<float>(shots.size()), expected, 1.0f) << c.weapon;
    // Only the weapon's own event: a rifle never throws, a thrower never shoots plain shots.
    for (const char* other : {"Shot", "ShotWithHideWeapon"}) {
        // Wrapped in a std::string to compare the characters; two const char pointers would be
        // compared by address.
        if (std::string(other) != c.function) {
            // "ShowWeapon" is missing from the list on purpose: it is no shot, and the grenade's
            // loop sends it alongside the throw.
            EXPECT_TRUE(counter->times[other].empty()) << c.weapon << " " << other;
        }
    }
}

// Rates are written as shots per loop over seconds where that is clearer: 5 shots in 1.5 seconds
// are 3.33 per second, and one in 3 seconds is a third.
INSTANTIATE_TEST_SUITE_P(Table, ShippedFireRates,
                         ::testing::Values(FireRateCase{"rifle", kShot, "Shot", 2.0f},
                                           FireRateCase{"machine gun", kShot3, "Shot", 5.0f / 1.5f},
                                           FireRateCase{"grenade", kThrowGrenade, "ShotWithHideWeapon", 0.5f},
                                           FireRateCase{"mortar", kMortar, "Shot", 1.0f / 3.0f}),
                         [](const auto& param_info) {
                             std::string n = param_info.param.weapon;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // generated test name, so "machine gun" becomes "machine_gun".
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

// A machine gun fires in bursts: shots close together, then a pause longer than the burst.
TEST(ShippedFireRates, MachineGunFiresInBursts) {
    // The lookup by at() throws when the state is missing, which GoogleTest reports as a failure
    // of this test.
    engine::ClipPtr clip = Shipped().FindController("soldier")->states.at(kShot3);
    std::vector<float> shots;
    for (const auto& e : clip->events)
        if (e.function == "Shot") shots.push_back(e.time);
    // Three shots give two gaps, the least that can be called a burst. The check also guards
    // front() and back() below, which need a non-empty list.
    ASSERT_GE(shots.size(), 3u);
    float longestInBurst = 0.0f;
    // Takes the widest gap between neighbours. The subtraction relies on events being in time
    // order, which the loader establishes whatever order the file uses.
    for (std::size_t i = 1; i < shots.size(); ++i) longestInBurst = std::max(longestInBurst, shots[i] - shots[i - 1]);
    // The pause runs across the loop's seam: from the last shot to the clip's end, plus from its
    // start to the first shot of the next round. A 1.5 second clip with shots from 0.1 to 0.5
    // would pause 1.5 - 0.5 + 0.1 = 1.1 seconds.
    const float pause = clip->length - shots.back() + shots.front();
    EXPECT_LE(longestInBurst, 0.2f);
    // The two lower bounds differ: the pause must be at least three times the widest gap, so it
    // reads as a break, and also longer than the whole burst from first shot to last.
    EXPECT_GE(pause, 3.0f * longestInBurst);
    EXPECT_GT(pause, shots.back() - shots.front());
}

// The grenade is shown in the hand before it leaves it, in the same loop.
TEST(ShippedFireRates, GrenadeIsShownBeforeItIsThrown) {
    engine::ClipPtr clip = Shipped().FindController("soldier")->states.at(kThrowGrenade);
    // Exactly one of each makes the two times below unambiguous. With several, the search would
    // keep the last one found; with none, it would keep the initial 0.
    ASSERT_EQ(CountOf(*clip, "ShowWeapon"), 1);
    ASSERT_EQ(CountOf(*clip, "ShotWithHideWeapon"), 1);
    float show = 0, release = 0;
    for (const auto& e : clip->events) {
        if (e.function == "ShowWeapon") show = e.time;
        if (e.function == "ShotWithHideWeapon") release = e.time;
    }
    EXPECT_LT(show, release);
    EXPECT_GT(show, 0.0f) << "at 0 it would coincide with the previous throw's end";
}

// Soldiers who run, idle, lie or are carried must not fire; the clip each weapon row names its
// carrier's firing one does.
TEST(ShippedFireRates, OnlyFiringStatesCarryShootingEvents) {
    engine::ControllerPtr soldier = Shipped().FindController("soldier");
    // Collected from the weapon kinds and not written out here, so a new kind is covered by
    // itself. Kinds that share a firing animation fall together in the set.
    std::set<int> firing;
    for (const outpost::WeaponKind& kind : outpost::WeaponKinds())
        firing.insert(static_cast<int>(kind.firingAnimation));
    for (const auto& [value, clip] : soldier->states) {
        // The states split into two groups with opposite demands: a firing state must carry at
        // least one event, every other state none at all.
        if (firing.count(value)) {
            EXPECT_FALSE(clip->events.empty()) << "firing state " << value << " (" << clip->name << ")";
            continue;
        }
        EXPECT_TRUE(clip->events.empty()) << "state " << value << " (" << clip->name << ")";
    }
    // The player's controller has no firing exception; all of its states must be free of events.
    for (const auto& [value, clip] : Shipped().FindController("player")->states)
        EXPECT_TRUE(clip->events.empty()) << clip->name;
}

// Every track of a figure's clips must find its node in the figure's model, and all clips of a
// controller must pose the same nodes: a clip that leaves a limb out would keep it in the pose of
// the state before.
struct FigureCase {
    // Both the name looked up in the library and the label printed for the row.
    const char* controller;
    // Every model this controller animates. The soldier's controller also drives the medic, so
    // each of its clips has to fit both models.
    std::vector<const char*> kinds;
};
void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.controller; }

class ShippedFigureClips : public ::testing::TestWithParam<FigureCase> {};

// Compares the clips with one another through sets of posed nodes, and with the models by building
// each kind and looking up every track's node in it.
TEST_P(ShippedFigureClips, PoseTheSameExistingNodes) {
    const FigureCase c = GetParam();
    engine::ControllerPtr ctrl = Shipped().FindController(c.controller);
    ASSERT_NE(ctrl, nullptr);
    engine::World world;
    // Pairs of node and property, so a clip that turns the hips but does not move them differs
    // from one that does both. The order of tracks in the file plays no part.
    std::set<std::pair<std::string, int>> firstSet;
    bool first = true;
    for (const auto& [value, clip] : ctrl->states) {
        std::set<std::pair<std::string, int>> posed;
        for (const auto& t : clip->tracks) posed.insert({t.node, static_cast<int>(t.property)});
        // The first state's clip sets the standard for all the others; its own comparison on the
        // next line holds trivially. This is the same clip that the failure message names through
        // states.begin().
        if (first) firstSet = posed, first = false;
        EXPECT_EQ(posed, firstSet) << clip->name << " poses other nodes than " << ctrl->states.begin()->second->name;
        for (const char* kind : c.kinds) {
            // A separate object per clip and kind, all kept in the one world for the length of the
            // test.
            engine::GameObject* root = world.CreateGameObject(kind);
            models::Build(*root, kind, outpost::SoldierOwn::Allied);
            for (const auto& t : clip->tracks)
                EXPECT_NE(root->FindChild(t.node), nullptr) << clip->name << ": " << kind << " has no node " << t.node;
        }
    }
    // The turning model is the code's: clips never touch it.
    for (const auto& [value, clip] : ctrl->states)
        for (const auto& t : clip->tracks) EXPECT_NE(t.node, "Model") << clip->name;
}

INSTANTIATE_TEST_SUITE_P(Table, ShippedFigureClips,
                         ::testing::Values(FigureCase{"player", {"player"}},
                                           FigureCase{"soldier", {"soldier", "medic"}}));

// The clips that buildings, pickups and the flag play move a node of their model, and only the
// nodes they are meant to (the rotors are spun by code).
struct PropClipCase {
    // The clip's name in the library, and also the generated name of the test.
    const char* clip;
    // Names the test object and appears in messages. It selects the model to build only when the
    // row gives no building function.
    const char* kind;
    // The one node that every track of the clip must address.
    const char* node;
    models::BuildingModel building = nullptr;  // a building's model, named by its kind row; else `kind`
};
void PrintTo(const PropClipCase& c, std::ostream* os) { *os << c.clip; }

class ShippedPropClips : public ::testing::TestWithParam<PropClipCase> {};

// Checks the clip itself first, then builds the model it belongs to and matches each track against
// both the table and the model.
TEST_P(ShippedPropClips, MoveTheirModelsNode) {
    const PropClipCase c = GetParam();
    engine::ClipPtr clip = Shipped().FindClip(c.clip);
    ASSERT_NE(clip, nullptr) << c.clip;
    EXPECT_TRUE(clip->loop);
    EXPECT_TRUE(clip->events.empty());
    // Without tracks the loop at the end would have nothing to check and the clip would pass while
    // moving nothing.
    ASSERT_FALSE(clip->tracks.empty());
    engine::World world;
    engine::GameObject* root = world.CreateGameObject(c.kind);
    // Buildings are built by their own look function, everything else by name. Both ways report
    // whether a model came about, and the node search below makes sense only if it did.
    ASSERT_TRUE((c.building ? c.building(*root) : models::Build(*root, c.kind)).built);
    for (const auto& t : clip->tracks) {
        // This check keeps the clip off other nodes, and the next one makes sure the expected node
        // exists in the model. A misspelling shared by table and content would pass here and fail
        // there.
        EXPECT_EQ(t.node, c.node);
        EXPECT_NE(root->FindChild(t.node), nullptr) << c.kind << " has no node " << t.node;
    }
}

// Several clips may move the same node, as TokenSpin and TokenBob do. Clip names serve unchanged
// as test names, so they must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ShippedPropClips,
    ::testing::Values(PropClipCase{"HelicopterArmory", "armory", "Helicopter", outpost::building_kinds::ArmoryLook},
                      PropClipCase{"HelicopterArmoryIdle", "armory", "Helicopter", outpost::building_kinds::ArmoryLook},
                      PropClipCase{"BarracksBreath", "barracks", "Body", outpost::building_kinds::BarracksLook},
                      PropClipCase{"HospitalBreath", "hospital", "Body", outpost::building_kinds::HospitalLook},
                      PropClipCase{"MedicBreath", "medical_car", "Body", outpost::building_kinds::MedicalCarLook},
                      PropClipCase{"BuyPadPulse", "buy_pad", "Pad"}, PropClipCase{"TokenSpin", "token", "Spin"},
                      PropClipCase{"TokenBob", "token", "Spin"}, PropClipCase{"FlagWave", "flag", "Cloth"},
                      PropClipCase{"SupplyDropIdle", "supply_drop", "Beacon"}),
    [](const auto& param_info) { return std::string(param_info.param.clip); });

// A looping clip ends where it begins, so its loop shows no jump.
TEST(ShippedAnimations, LoopingClipsAreSeamless) {
    // Walks the whole library and not a list of names, so a newly added clip is checked without
    // touching this test.
    for (const auto& [name, clip] : Shipped().clips) {
        // Clips that play once, such as the deaths, may end in a different pose from the one they
        // began in.
        if (!clip->loop) continue;
        for (const auto& t : clip->tracks) {
            // Sample clamps to the outermost keys, so a track whose keys do not reach the clip's
            // ends is judged by the values it holds there. A single-key track always matches
            // itself.
            const engine::Vector3 a = Sample(t, 0.0f), b = Sample(t, clip->length);
            // Angles cannot be compared number by number: a full turn from 0 to 360 degrees is
            // seamless although its end values differ.
            if (t.property == engine::AnimationTrack::Property::LocalEulerAngles) {
                // The dot product of two unit quaternions is 1 or -1 when they describe the same
                // rotation, since q and -q turn alike. The absolute value accepts both; the full
                // turn above gives -1.
                const float dot = std::fabs(glm::dot(engine::Euler(a), engine::Euler(b)));
                EXPECT_NEAR(dot, 1.0f, 1e-4f) << name << " " << t.node;
            } else {
                // Positions and scales have no such double meaning, so the plain distance between
                // start and end must vanish.
                EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-5f) << name << " " << t.node;
            }
        }
    }
}

// The player's body ends lying on the ground when he dies, and holds it.
TEST(ShippedAnimations, DeathClipsEndLyingDownAndHold) {
    // Both figures are held to the same rule, the soldier's death as well as the player's.
    for (const char* name : {"PlayerDeath", "SoldierDeath"}) {
        engine::ClipPtr clip = Shipped().FindClip(name);
        ASSERT_NE(clip, nullptr);
        // Without looping the clip comes to rest at its end, so the pose sampled there is the one
        // that stays.
        EXPECT_FALSE(clip->loop) << name;
        for (const auto& t : clip->tracks) {
            if (t.node == "Hips" && t.property == engine::AnimationTrack::Property::LocalPosition) {
                // The hips' height at the clip's last moment stands for the whole body; below 0.3
                // units it counts as lying.
                EXPECT_LT(Sample(t, clip->length).y, 0.3f) << name;
            }
        }
    }
}

// ---- Reading: what a file may hold ---------------------------------------------------------------

TEST(AnimationLoader, ReadsClipsAndControllers) {
    // The text mixes cases that are legal but easy to get wrong: events out of time order, an
    // empty node name, a lone key in mid-clip, states not sorted by value, and a controller with
    // and one without a default.
    const char* text = R"({
      "clips": [
        { "name": "Fire", "length": 1.5,
          "events": [ { "time": 0.9, "function": "Shot" }, { "time": 0.1, "function": "ShowWeapon" } ],
          "tracks": [ { "node": "ArmR", "property": "euler", "times": [0, 1.5], "values": [[0,0,0],[-90,0,0]] },
                      { "node": "", "property": "position", "times": [0], "values": [[1,2,3]] },
                      { "node": "Body", "property": "scale", "times": [0.5], "values": [[1,1.1,1]] } ] },
        { "name": "Fall", "length": 0.5, "loop": false }
      ],
      "controllers": [
        { "name": "figure", "states": [ { "value": 7, "clip": "Fire" }, { "value": 2, "clip": "Fall" } ] },
        { "name": "other", "default": 2, "states": [ { "value": 2, "clip": "Fall" }, { "value": 3, "clip": "Fall" } ] }
      ]
    })";
    // The second argument is only the file name that faults would carry; the content comes from
    // the text.
    AnimationLoadResult r = ParseAnimations(text, "anim.json");
    ASSERT_TRUE(r.ok()) << r.Report();
    engine::ClipPtr fire = r.library.FindClip("Fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_FLOAT_EQ(fire->length, 1.5f);
    EXPECT_TRUE(fire->loop);  // looping unless told
    // Sizes are asserted before elements are read by index, here and for the tracks below.
    ASSERT_EQ(fire->events.size(), 2u);
    EXPECT_EQ(fire->events[0].function, "ShowWeapon");  // put in time order
    EXPECT_EQ(fire->events[1].function, "Shot");
    ASSERT_EQ(fire->tracks.size(), 3u);
    using P = engine::AnimationTrack::Property;
    EXPECT_EQ(fire->tracks[0].property, P::LocalEulerAngles);
    EXPECT_EQ(fire->tracks[0].values[1], engine::Vector3(-90, 0, 0));
    EXPECT_EQ(fire->tracks[1].property, P::LocalPosition);
    // An empty node name is accepted and kept as it is, unlike a track with no "node" key, which
    // is refused.
    EXPECT_EQ(fire->tracks[1].node, "");
    EXPECT_EQ(fire->tracks[2].property, P::LocalScale);
    EXPECT_FALSE(r.library.FindClip("Fall")->loop);
    // An unknown clip name yields null and no exception, which is what lets callers test the
    // result.
    EXPECT_EQ(r.library.FindClip("Missing"), nullptr);

    engine::ControllerPtr figure = r.library.FindController("figure");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->states.at(7), fire);  // states share the clip objects
    // The figure lists 7 before 2, so this tells the first listed state apart from the smallest
    // value, which a map sorted by value would put first.
    EXPECT_EQ(figure->defaultState, 7);     // the first state listed, unless told
    EXPECT_EQ(r.library.FindController("other")->defaultState, 2);
}

// ---- Refusing malformed files --------------------------------------------------------------------

struct BadCase {
    // Describes the mistake in words, for the printed case and the failure messages.
    const char* what;
    // The complete text of a file, given to the parser directly.
    const char* json;
    const char* path;     // the JSON path named in the fault
    const char* message;  // a part of what the fault says
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class MalformedAnimations : public ::testing::TestWithParam<BadCase> {};

// Each row must produce a fault with exactly the given path and a message that contains the given
// part. Further faults are tolerated, since one mistake may break several rules.
TEST_P(MalformedAnimations, AreRefusedNamingFileAndPath) {
    const BadCase c = GetParam();
    AnimationLoadResult r = ParseAnimations(c.json, "content/animation.json");
    ASSERT_FALSE(r.ok()) << c.what;
    // Loading is all or nothing: even a valid clip beside a broken controller is withheld, so a
    // half-loaded library cannot be used by accident.
    EXPECT_TRUE(r.library.clips.empty() && r.library.controllers.empty()) << "a faulty file gives nothing";
    bool found = false;
    for (const ContentError& f : r.faults) {
        // Holds for each fault in the list, not just for the expected one.
        EXPECT_EQ(f.file, "content/animation.json");
        if (f.path == c.path && f.message.find(c.message) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << c.what << ": expected " << c.path << ": ..." << c.message << "...\ngot:\n" << r.Report();
}

// A valid clip and controller to break one piece at a time.
#define CLIP_OK \
    R"({"name": "A", "length": 1, "tracks": [{"node": "Hips", "property": "euler", "times": [0, 1], "values": [[0,0,0],[1,0,0]]}]})"
// Refers to clip "A", so it is valid together with CLIP_OK. Both are macros because neighbouring
// string literals join at compile time, which gives the rows plain const char pointers without
// storage to manage.
#define CTRL_OK R"({"name": "c", "states": [{"value": 0, "clip": "A"}]})"

// List positions in the paths count from 0, the whole document is "/", and a slash inside a key is
// written "~1". The row with "Shot()" needs the raw-string delimiter j, because its )" would end a
// plain raw string. 4294967296 is 2 to the 32nd, one more than 32 bits hold; cut down to 32 bits
// it would turn into the valid value 0. The row that leaves out an enumeration value lists 0 to 5,
// so 6 is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedAnimations,
    ::testing::Values(
        BadCase{"not an object", R"([1, 2])", "/", "must be an object"},
        BadCase{"no clips", R"({"controllers": []})", "/clips", "is missing"},
        BadCase{"no controllers", R"({"clips": []})", "/controllers", "is missing"},
        BadCase{"clips not a list", R"({"clips": {}, "controllers": []})", "/clips", "must be an array"},
        BadCase{"unknown top-level key", R"({"clips": [], "controllers": [], "clip": []})", "/clip", "unknown key"},
        BadCase{"clip without name", R"({"clips": [{"length": 1}], "controllers": []})", "/clips/0/name", "is missing"},
        BadCase{"clip name not a string", R"({"clips": [{"name": 3, "length": 1}], "controllers": []})",
                "/clips/0/name", "must be a non-empty text"},
        BadCase{"clip without length", R"({"clips": [{"name": "A"}], "controllers": []})", "/clips/0/length",
                "is missing"},
        BadCase{"length as text", R"({"clips": [{"name": "A", "length": "1"}], "controllers": []})", "/clips/0/length",
                "must be a number"},
        BadCase{"zero length", R"({"clips": [{"name": "A", "length": 0}], "controllers": []})", "/clips/0/length",
                "must be a number > 0"},
        BadCase{"loop as number", R"({"clips": [{"name": "A", "length": 1, "loop": 1}], "controllers": []})",
                "/clips/0/loop", "true or false"},
        BadCase{"misspelt field", R"({"clips": [{"name": "A", "lenght": 1, "length": 1}], "controllers": []})",
                "/clips/0/lenght", "unknown key"},
        BadCase{"duplicate clip", "{\"clips\": [" CLIP_OK ", " CLIP_OK "], \"controllers\": []}", "/clips/1/name",
                "duplicate clip name 'A' (first at /clips/0/name)"},
        BadCase{"event time missing",
                R"({"clips": [{"name": "A", "length": 1, "events": [{"function": "Shot"}]}], "controllers": []})",
                "/clips/0/events/0/time", "is missing"},
        BadCase{
            "event after the clip's end",
            R"({"clips": [{"name": "A", "length": 1}, {"name": "B", "length": 2, "events": [{"time": 0.5, "function": "Shot"}, {"time": 2.5, "function": "Shot"}]}], "controllers": []})",
            "/clips/1/events/1/time", "outside 0..2"},
        BadCase{
            "event before the start",
            R"({"clips": [{"name": "A", "length": 1, "events": [{"time": -0.1, "function": "Shot"}]}], "controllers": []})",
            "/clips/0/events/0/time", "outside 0..1"},
        BadCase{
            "event function not a name",
            R"j({"clips": [{"name": "A", "length": 1, "events": [{"time": 0.1, "function": "Shot()"}]}], "controllers": []})j",
            "/clips/0/events/0/function", "not a method name"},
        BadCase{"events not a list",
                R"({"clips": [{"name": "A", "length": 1, "events": {"time": 0.1}}], "controllers": []})",
                "/clips/0/events", "must be an array"},
        BadCase{
            "unknown node property",
            R"({"clips": [{"name": "A", "length": 1, "tracks": [{"node": "Hips", "property": "rotation", "times": [0], "values": [[0,0,0]]}]}], "controllers": []})",
            "/clips/0/tracks/0/property", "unknown node property 'rotation'"},
        BadCase{
            "track without node",
            R"({"clips": [{"name": "A", "length": 1, "tracks": [{"property": "euler", "times": [0], "values": [[0,0,0]]}]}], "controllers": []})",
            "/clips/0/tracks/0/node", "is missing"},
        BadCase{
            "key time beyond the clip",
            R"({"clips": [{"name": "A", "length": 1, "tracks": [{"node": "Hips", "property": "euler", "times": [0, 1.5], "values": [[0,0,0],[0,0,0]]}]}], "controllers": []})",
            "/clips/0/tracks/0/times/1", "outside 0..1"},
        BadCase{
            "key times out of order",
            R"({"clips": [{"name": "A", "length": 1, "tracks": [{"node": "Hips", "property": "euler", "times": [0.5, 0.5], "values": [[0,0,0],[0,0,0]]}]}], "controllers": []})",
            "/clips/0/tracks/0/times/1", "times must ascend"},
        BadCase{
            "no key times",
            R"({"clips": [{"name": "A", "length": 1, "tracks": [{"node": "Hips", "property": "euler", "times": [], "values": []}]}], "controllers": []})",
            "/clips/0/tracks/0/times", "at least 1 entry"},
        BadCase{
            "fewer values than times",
            R"({"clips": [{"name": "A", "length": 1, "tracks": [{"node": "Hips", "property": "euler", "times": [0, 1], "values": [[0,0,0]]}]}], "controllers": []})",
            "/clips/0/tracks/0/values", "1 values for 2 times"},
        BadCase{
            "value with two numbers",
            R"({"clips": [{"name": "A", "length": 1, "tracks": [{"node": "Hips", "property": "euler", "times": [0], "values": [[0,0]]}]}], "controllers": []})",
            "/clips/0/tracks/0/values/0", "3 numbers"},
        BadCase{
            "value with text",
            R"({"clips": [{"name": "A", "length": 1, "tracks": [{"node": "Hips", "property": "euler", "times": [0], "values": [[0,"x",0]]}]}], "controllers": []})",
            "/clips/0/tracks/0/values/0/1", "must be a number"},
        BadCase{
            "two tracks for one node and property",
            R"({"clips": [{"name": "A", "length": 1, "tracks": [{"node": "Hips", "property": "euler", "times": [0], "values": [[0,0,0]]}, {"node": "Hips", "property": "euler", "times": [0], "values": [[1,0,0]]}]}], "controllers": []})",
            "/clips/0/tracks/1", "a second euler track for node 'Hips'"},
        BadCase{"state refers to an unknown clip",
                "{\"clips\": [" CLIP_OK "], \"controllers\": [{\"name\": \"c\", \"states\": [{\"value\": 0, \"clip\": "
                "\"A\"}, {\"value\": 4, \"clip\": \"Shoot\"}]}]}",
                "/controllers/0/states/1/clip", "state 4 refers to unknown clip 'Shoot'"},
        BadCase{"state value not an integer",
                "{\"clips\": [" CLIP_OK
                "], \"controllers\": [{\"name\": \"c\", \"states\": [{\"value\": 1.5, \"clip\": \"A\"}]}]}",
                "/controllers/0/states/0/value", "must be an integer"},
        BadCase{"state value beyond 32 bits",
                "{\"clips\": [" CLIP_OK
                "], \"controllers\": [{\"name\": \"c\", \"states\": [{\"value\": 4294967296, \"clip\": \"A\"}]}]}",
                "/controllers/0/states/0/value", "must be an integer"},
        BadCase{"duplicate state value",
                "{\"clips\": [" CLIP_OK "], \"controllers\": [{\"name\": \"c\", \"states\": [{\"value\": 0, \"clip\": "
                "\"A\"}, {\"value\": 0, \"clip\": \"A\"}]}]}",
                "/controllers/0/states/1/value", "duplicate state value 0"},
        BadCase{"no states", "{\"clips\": [" CLIP_OK "], \"controllers\": [{\"name\": \"c\", \"states\": []}]}",
                "/controllers/0/states", "at least 1 entry"},
        BadCase{
            "default not among the states",
            "{\"clips\": [" CLIP_OK
            "], \"controllers\": [{\"name\": \"c\", \"default\": 3, \"states\": [{\"value\": 0, \"clip\": \"A\"}]}]}",
            "/controllers/0/default", "default state 3 is not one of the states"},
        BadCase{"duplicate controller", "{\"clips\": [" CLIP_OK "], \"controllers\": [" CTRL_OK ", " CTRL_OK "]}",
                "/controllers/1/name", "duplicate controller name 'c'"},
        BadCase{"unknown enumeration",
                "{\"clips\": [" CLIP_OK "], \"controllers\": [{\"name\": \"c\", \"enum\": \"AnimType\", \"states\": "
                "[{\"value\": 0, \"clip\": \"A\"}]}]}",
                "/controllers/0/enum", "unknown enumeration 'AnimType'"},
        BadCase{"enumeration value left out",
                "{\"clips\": [" CLIP_OK
                "], \"controllers\": [{\"name\": \"c\", \"enum\": \"AnimationType\", \"states\": [{\"value\": 0, "
                "\"clip\": \"A\"}, {\"value\": 1, \"clip\": \"A\"}, {\"value\": 2, \"clip\": \"A\"}, {\"value\": 3, "
                "\"clip\": \"A\"}, {\"value\": 4, \"clip\": \"A\"}, {\"value\": 5, \"clip\": \"A\"}]}]}",
                "/controllers/0/states", "no state for AnimationType 'Death' (6)"},
        BadCase{"state name with the wrong value",
                "{\"clips\": [" CLIP_OK "], \"controllers\": [{\"name\": \"c\", \"enum\": \"AnimationSoldier\", "
                "\"states\": [{\"state\": \"Shot\", \"value\": 5, \"clip\": \"A\"}]}]}",
                "/controllers/0/states/0/value", "AnimationSoldier 'Shot' is 4, not 5"},
        BadCase{"value outside the enumeration",
                "{\"clips\": [" CLIP_OK "], \"controllers\": [{\"name\": \"c\", \"enum\": \"AnimationType\", "
                "\"states\": [{\"value\": 9, \"clip\": \"A\"}]}]}",
                "/controllers/0/states/0/value", "9 is not a value of AnimationType"},
        BadCase{"state name not in the enumeration",
                "{\"clips\": [" CLIP_OK "], \"controllers\": [{\"name\": \"c\", \"enum\": \"AnimationType\", "
                "\"states\": [{\"state\": \"Walk\", \"value\": 0, \"clip\": \"A\"}]}]}",
                "/controllers/0/states/0/state", "'Walk' is not a value of AnimationType"},
        BadCase{"path keys with a slash are escaped", R"({"clips": [], "controllers": [], "a/b": 1})", "/a~1b",
                "unknown key"}));

// A syntax error names its line and column.
TEST(AnimationLoader, SyntaxErrorNamesLineAndColumn) {
    // The third line has four spaces, then {"name": "A" in columns 5 to 16, a legal comma in 17
    // and the stray one in 18. Lines and columns count from 1.
    AnimationLoadResult r = ParseAnimations("{\n  \"clips\": [\n    {\"name\": \"A\",, }\n  ]\n}", "anim.json");
    // Broken syntax leaves no document to check further, so a single fault is all there is.
    ASSERT_EQ(r.faults.size(), 1u);
    // With no parsed document there is no JSON path, so the path field carries the text position.
    EXPECT_EQ(r.faults[0].path, "line 3, column 18");
    EXPECT_NE(r.faults[0].message.find("not valid JSON"), std::string::npos) << r.faults[0].message;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix: file, position, then message.
    EXPECT_EQ(r.faults[0].ToString().rfind("anim.json: line 3, column 18: is not valid JSON", 0), 0u)
        << r.faults[0].ToString();
}

// Every fault of a file is listed at once, so a designer fixes them in one go; a state pointing at a
// clip that is itself faulty is not reported a second time.
TEST(AnimationLoader, ListsEveryFaultOnce) {
    // Clip A has a negative length and clip B an event at 3 seconds in a clip of 1. The controller
    // is sound in itself but points at both faulty clips.
    const char* text = R"({
      "clips": [ { "name": "A", "length": -1 }, { "name": "B", "length": 1, "events": [ { "time": 3, "function": "Shot" } ] } ],
      "controllers": [ { "name": "c", "states": [ { "value": 0, "clip": "A" }, { "value": 1, "clip": "B" } ] } ]
    })";
    AnimationLoadResult r = ParseAnimations(text, "anim.json");
    // Two faults and not four: the states' references to A and B add none. The count is asserted
    // because both entries are read by index next.
    ASSERT_EQ(r.faults.size(), 2u) << r.Report();
    // The faults come in the order in which the mistakes stand in the file.
    EXPECT_EQ(r.faults[0].path, "/clips/0/length");
    EXPECT_EQ(r.faults[1].path, "/clips/1/events/0/time");
}

// A file that cannot be opened is reported through the same fault list as bad content, under the
// name the caller gave, so callers have one way of handling failure.
TEST(AnimationLoader, UnreadableFileIsOneFault) {
    AnimationLoadResult r = LoadAnimationFile("/nonexistent/animation.json");
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_EQ(r.faults[0].file, "/nonexistent/animation.json");
    EXPECT_NE(r.faults[0].message.find("cannot be read"), std::string::npos);
}

// Odd input of any shape is answered with faults, never a crash.
TEST(AnimationLoader, SurvivesWrongShapesEverywhere) {
    // The texts go from whole documents of the wrong type to wrong types deep inside lists, where
    // the reader must check each entry before looking into it. 1e300 is a valid number in JSON but
    // far beyond the range of a float.
    const char* texts[] = {
        "",
        "null",
        "1",
        "\"x\"",
        R"({"clips": null, "controllers": null})",
        R"({"clips": [null, 1, "x", []], "controllers": [null, 1, {"states": null}]})",
        R"({"clips": [{"name": "A", "length": 1, "tracks": [null, {"node": 1, "property": 2, "times": "x", "values": 3}]}], "controllers": []})",
        R"({"clips": [{"name": "A", "length": 1e300}], "controllers": [{"name": "c", "states": [{"value": -1, "clip": 5}]}]})",
    };
    for (const char* t : texts) {
        AnimationLoadResult r = ParseAnimations(t, "anim.json");
        // Asks only that there is some fault; which one is the business of the table above. A
        // crash or an escaping exception fails the test by itself.
        EXPECT_FALSE(r.ok()) << t;
    }
}
