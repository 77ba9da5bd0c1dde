#include "platform/world.h"

#include <algorithm>
#include <cassert>

#include "platform/animation/animation_system.h"
#include "platform/audio/audio.h"
#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/prefetch.h"
#include "platform/routine_scheduler.h"

namespace engine {
namespace {
// Every live world, oldest first; the newest is current. A world that is destroyed leaves the
// list wherever it stands, so destroying worlds out of creation order (a test replacing its
// fixture's world with a fresh one) never makes a freed world current again.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
World* gCurrent = nullptr;
}  // namespace

const detail::FrameClock* detail::currentClock = nullptr;

void World::MakeCurrent(World* world) {
    gCurrent = world;
    detail::currentClock = world ? &world->clock_ : nullptr;
}

World::World(TimeSettings settings)
    : settings_(settings),
      scheduler_(std::make_unique<RoutineScheduler>()),
      physics_(std::make_unique<PhysicsWorld>()),
      navigation_(std::make_unique<NavigationWorld>()),
      animation_(std::make_unique<AnimationSystem>()) {
    LiveWorlds().push_back(this);
    MakeCurrent(this);
    Input::Reset();
}

World::~World() {
    // Routines first: their frames may hold handles into the scene.
    scheduler_->Clear();
    // Free every object: OnDisable/OnDestroy run as for a destroyed scene.
    for (GameObject* o : objects_)
        if (o && !o->transform().parent() && Object::IsLive(o->handle())) Destroy(o);
    FlushDestroyed();
    owned_.clear();
    animation_.reset();
    navigation_.reset();
    physics_.reset();
    auto& live = LiveWorlds();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    MakeCurrent(live.empty() ? nullptr : live.back());
}

World& World::Current() {
    assert(gCurrent && "no world is current");
    return *gCurrent;
}
bool World::HasCurrent() { return gCurrent != nullptr; }

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    raw->ownedSlot_ = owned_.size();
    owned_.push_back(std::move(obj));
    objects_.push_back(raw);
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

GameObject* World::Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, Transform* parent) {
    BeginBuild();
    GameObject* root = CreateGameObject(t.name, parent);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    if (t.build) t.build(*root);
    EndBuild();
    return root;
}

GameObject* World::Instantiate(const ObjectTemplate& t, Transform* parent) {
    BeginBuild();
    GameObject* root = CreateGameObject(t.name, parent);
    root->transform().setLocalPosition(t.position);
    root->transform().setLocalRotation(t.rotation);
    if (t.build) t.build(*root);
    EndBuild();
    return root;
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Awake may build more; those join the end of the list and wake in the same sweep.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        Behaviour* b = pendingAwake_[i];
        if (b && Object::IsLive(b->handle())) AwakeNow(b);
    }
    pendingAwake_.clear();
}

void World::RegisterBehaviour(Behaviour* b) {
    behaviours_.push_back(b);
    if (b->phases_ & Behaviour::kUpdate) updaters_.push_back(b);
    if (b->phases_ & Behaviour::kFixedUpdate) fixedUpdaters_.push_back(b);
    if (b->phases_ & Behaviour::kLateUpdate) lateUpdaters_.push_back(b);
    b->creationOrder_ = nextCreationOrder_++;
    if (buildDepth_ > 0) pendingAwake_.push_back(b);
    else AwakeNow(b);
}

void World::AwakeNow(Behaviour* b) {
    if (b->awoken_) return;
    b->awoken_ = true;
    b->Awake();
    if (Object::IsLive(b->handle())) b->ReportEnabledState();
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroy: a Transform goes only with its object");
        return;
    }
    componentDestroyQueue_.push_back(component);
}

GameObject* World::Find(const std::string& name) const {
    for (GameObject* o : objects_)
        if (o && o->name() == name) return o;
    return nullptr;
}

// One frame. Each phase sits where it does for a reason:
void World::Step(float frameSeconds) {
    ++frameCount_;
    unscaledDeltaTime_ = std::min(std::max(frameSeconds, 0.0f), settings_.maximumDeltaTime);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    clock_ = {deltaTime_, unscaledDeltaTime_, time_, frameCount_};

    // 0. Work posted by other threads lands first, so the whole frame sees it.
    MainThread::Drain();
    // 1. Start runs before a behaviour's first physics step or update, in creation order, so that
    //    everything made in the last frame is set up before anything reads it.
    RunPendingStarts();
    // 2. Physics steps at a fixed rate (scaled time): FixedUpdate, then bodies move and collide,
    //    then trigger contacts collected during the step are delivered. Nothing changes the
    //    collision world while it steps.
    RunFixedSteps();
    // 3. Input is sampled once, then every Update sees the same joystick values.
    realTime_ += unscaledDeltaTime_;
    Input::Sample(inputSource_, realTime_);
    RunUpdates();
    // 4. Routines and invocations after Update, as the game's waits are written for; in start order.
    scheduler_->ResumePass(time_, frameCount_);
    // 5. Agents move after the routines that gave them destinations this frame.
    navigation_->Update(deltaTime_);
    // 6. Animators advance and fire clip events after everything that set their parameters.
    animation_->Update(deltaTime_);
    // 7. Cameras and followers last, so they see where everything ended up.
    RunLateUpdates();
    // 8. Destruction is flushed at one point, so that nothing vanishes in the middle of a pass.
    FlushDestroyed();
    // 9. Sound last: everything the frame asked to be heard starts together, and a file of the mix
    //    takes exactly this frame's length, so it stays in step with the simulation.
    Audio::EndFrame(unscaledDeltaTime_);
}

void World::StepFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void World::StepSeconds(float seconds, float frameSeconds) {
    int frames = static_cast<int>(seconds / frameSeconds + 0.5f);
    StepFrames(frames, frameSeconds);
}

void World::QueueStart(Behaviour* b) {
    startQueue_.push_back(b);
    std::push_heap(startQueue_.begin(), startQueue_.end(), StartsLater);
}

bool World::StartsLater(const Behaviour* a, const Behaviour* b) { return a->creationOrder_ > b->creationOrder_; }

void World::RunPendingStarts() {
    // Only behaviours that became active and enabled since are looked at, earliest made first, so
    // the thousands of pooled copies that wait inactive cost nothing. As in one sweep over every
    // unstarted behaviour in creation order: one that a Start earlier in the sweep makes startable
    // runs in this sweep if it was made after that one, else at the next frame; behaviours made
    // during the sweep start at the next frame.
    if (startQueue_.empty()) return;
    const std::uint64_t madeBefore = nextCreationOrder_;
    std::uint64_t reached = 0;
    bool any = false;
    startDeferred_.clear();
    while (!startQueue_.empty()) {
        std::pop_heap(startQueue_.begin(), startQueue_.end(), StartsLater);
        Behaviour* b = startQueue_.back();
        startQueue_.pop_back();
        // Queued again when it becomes active and enabled once more.
        if (b->started_ || !b->awoken_ || !b->isActiveAndEnabled()) continue;
        if (b->creationOrder_ >= madeBefore || (any && b->creationOrder_ < reached)) {
            startDeferred_.push_back(b);
            continue;
        }
        reached = b->creationOrder_;
        any = true;
        b->started_ = true;
        b->Start();
    }
    for (Behaviour* b : startDeferred_) QueueStart(b);
    startDeferred_.clear();
}

void World::RunFixedSteps() {
    const double step = settings_.fixedDeltaTime;
    fixedAccumulator_ += deltaTime_;
    while (fixedAccumulator_ + 1e-7 >= step) {
        fixedAccumulator_ -= step;
        inFixedStep_ = true;
        clock_.deltaTime = settings_.fixedDeltaTime;
        const std::size_t n = fixedUpdaters_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = fixedUpdaters_[i];
            if (b && b->started_ && b->enabledCallbackState_) b->FixedUpdate();
        }
        physics_->Step(settings_.fixedDeltaTime);
        physics_->DeliverTriggerStays();
        inFixedStep_ = false;
        clock_.deltaTime = deltaTime_;
    }
}

void World::RunUpdates() {
    const std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The behaviour's flags and the lines after them, where a soldier keeps what he reads each frame.
        if (i + kPrefetchAhead < n) PrefetchLines<4>(updaters_[i + kPrefetchAhead]);
        Behaviour* b = updaters_[i];
        if (b && b->started_ && b->enabledCallbackState_) b->Update();
    }
}

void World::RunLateUpdates() {
    const std::size_t n = lateUpdaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = lateUpdaters_[i];
        if (b && b->started_ && b->enabledCallbackState_) b->LateUpdate();
    }
}

namespace {
void CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    Transform& t = o->transform();
    for (int i = 0; i < t.childCount(); ++i) CollectSubtree(&t.GetChild(i)->gameObject(), out);
}
}  // namespace

void World::FreeObject(GameObject* object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // Callbacks first, while the whole subtree still exists.
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            if (auto* b = c->AsBehaviour()) {
                if (b->enabledCallbackState_) {
                    b->enabledCallbackState_ = false;
                    b->OnDisable();
                }
                if (b->awoken_) b->OnDestroy();
            }
        }
    }
    for (GameObject* o : subtree)
        for (auto& c : o->components_) c->OnDetaching();
    object->transform().SetParent(nullptr, true);
    // Children first, so no parent is freed under a live child. The memory goes only after the
    // lists are compacted, so no freed address can be mistaken for a new object meanwhile.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_)
            if (auto* b = c->AsBehaviour()) b->doomed_ = true;
        o->doomed_ = true;
        Transform& t = o->transform();
        t.children_.clear();
        t.parent_ = nullptr;
        if (o->ownedSlot_ < owned_.size() && owned_[o->ownedSlot_].get() == o) {
            graveyard_.push_back(std::move(owned_[o->ownedSlot_]));
            ++freedSlots_;
        }
    }
}

void World::FlushDestroyed() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    std::vector<std::unique_ptr<Component>> freedComponents;
    // OnDestroy may ask for more destruction; keep going until nothing is queued.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        std::vector<ObjectHandle> handles;
        for (Component* c : components) handles.push_back(c->handle());
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (!Object::IsLive(handles[i])) continue;
            Component* c = components[i];
            GameObject& go = c->gameObject();
            if (auto* b = c->AsBehaviour()) {
                if (b->enabledCallbackState_) {
                    b->enabledCallbackState_ = false;
                    b->OnDisable();
                }
                if (b->awoken_) b->OnDestroy();
                b->doomed_ = true;
            }
            c->OnDetaching();
            auto& list = go.components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                freedComponents.push_back(std::move(*it));
                list.erase(it);
                ++GameObject::componentsVersion_;
            }
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<ObjectHandle> ohandles;
        for (GameObject* o : objects) ohandles.push_back(o->handle());
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (Object::IsLive(ohandles[i]) && !objects[i]->doomed_) FreeObject(objects[i]);
    }
    // Freed memory goes only below, so the flags of what was freed can still be read here.
    auto doomedB = [](Behaviour* b) { return b == nullptr || b->doomed_; };
    for (auto* list : {&behaviours_, &updaters_, &fixedUpdaters_, &lateUpdaters_, &startQueue_, &pendingAwake_})
        list->erase(std::remove_if(list->begin(), list->end(), doomedB), list->end());
    std::make_heap(startQueue_.begin(), startQueue_.end(), StartsLater);
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](GameObject* o) { return o == nullptr || o->doomed_; }),
        objects_.end());
    // Freed slots are closed up once they are half the list, so freeing stays linear overall.
    if (freedSlots_ > 0 && freedSlots_ * 2 >= owned_.size()) {
        owned_.erase(std::remove(owned_.begin(), owned_.end(), nullptr), owned_.end());
        for (std::size_t i = 0; i < owned_.size(); ++i) owned_[i]->ownedSlot_ = i;
        freedSlots_ = 0;
    }
    graveyard_.clear();  // children were moved in first, so they are freed first
    freedComponents.clear();
}

GameObject* Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, Transform* parent) {
    return World::Current().Instantiate(t, position, rotation, parent);
}
GameObject* Instantiate(const ObjectTemplate& t, Transform* parent) { return World::Current().Instantiate(t, parent); }
void Destroy(GameObject* object) { World::Current().Destroy(object); }
void Destroy(Component* component) { World::Current().Destroy(component); }
GameObject* CreateGameObject(std::string name, Transform* parent) {
    return World::Current().CreateGameObject(std::move(name), parent);
}

}  // namespace engine
