#pragma once
// The scene and its frame loop. One world is current at a time (tests make a fresh one each).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/time.h"

namespace engine {

class Behaviour;
class PhysicsWorld;
class NavigationWorld;
class AnimationSystem;
class InputSource;
struct RoutineScheduler;

class World {
  public:
    explicit World(TimeSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // Scene building.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const ObjectTemplate& t, Transform* parent = nullptr);
    // Destroys the object and its subtree at the end of the frame; asking twice is harmless.
    void Destroy(GameObject* object);
    // Destroys one component (not a Transform) at the end of the frame.
    void Destroy(Component* component);

    // While a build scope is open, Awake of new behaviours waits until the outermost scope
    // closes, so that every creation of a scene runs before any of its behaviours' starts.
    void BeginBuild();
    void EndBuild();

    // One frame, in the fixed order documented in world.cpp.
    void Step(float frameSeconds);
    // Steps `frames` frames of exactly 1/60 s: the pace of headless runs and tests.
    void StepFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    // Steps whole 1/60 s frames until at least `seconds` of real frame time have passed.
    void StepSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);

    PhysicsWorld& physics() { return *physics_; }
    NavigationWorld& navigation() { return *navigation_; }
    AnimationSystem& animation() { return *animation_; }
    RoutineScheduler& scheduler() { return *scheduler_; }

    void SetInputSource(InputSource* source) { inputSource_ = source; }
    InputSource* inputSource() const { return inputSource_; }

    // Clock (read through Time).
    float deltaTime() const { return inFixedStep_ ? settings_.fixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    std::uint64_t frameCount() const { return frameCount_; }
    const TimeSettings& timeSettings() const { return settings_; }
    int targetFrameRate = -1;
    int vSyncCount = 1;

    // Every root object, in creation order (children hang off their parents' transforms).
    const std::vector<GameObject*>& allObjects() const { return objects_; }
    GameObject* Find(const std::string& name) const;

    // Registration used by GameObject; not for game code.
    void RegisterBehaviour(Behaviour* b);
    // A behaviour became active and enabled before its start: it starts at the next sweep.
    void QueueStart(Behaviour* b);

  private:
    friend class GameObject;
    void RunPendingStarts();
    static bool StartsLater(const Behaviour* a, const Behaviour* b);
    void RunFixedSteps();
    void RunUpdates();
    void RunLateUpdates();
    void FlushDestroyed();
    void FreeObject(GameObject* object);
    void AwakeNow(Behaviour* b);

    TimeSettings settings_;
    double time_ = 0.0;
    double realTime_ = 0.0;  // unscaled seconds stepped, for input timelines
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    double fixedAccumulator_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    detail::FrameClock clock_;  // what Time reads while this world is current
    static void MakeCurrent(World* world);

    std::vector<std::unique_ptr<GameObject>> owned_;  // every object, children included; null: freed
    std::size_t freedSlots_ = 0;                      // nulls in owned_
    std::vector<GameObject*> objects_;
    std::vector<Behaviour*> behaviours_;  // creation order; freed ones are nulled
    std::vector<Behaviour*> updaters_;    // those that override Update, and so on
    std::vector<Behaviour*> fixedUpdaters_;
    std::vector<Behaviour*> lateUpdaters_;
    // Awoken behaviours that became active and enabled before their start: a heap, earliest made on
    // top; entries that started or went inactive since are dropped when they come up.
    std::vector<Behaviour*> startQueue_;
    std::vector<Behaviour*> startDeferred_;  // scratch of one sweep
    std::uint64_t nextCreationOrder_ = 0;
    std::vector<Behaviour*> pendingAwake_;
    int buildDepth_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;

    std::unique_ptr<RoutineScheduler> scheduler_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<NavigationWorld> navigation_;
    std::unique_ptr<AnimationSystem> animation_;
    InputSource* inputSource_ = nullptr;
};

// Shorthands on the current world, read like the engine calls the game's code was written for.
GameObject* Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Instantiate(const ObjectTemplate& t, Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

}  // namespace engine
