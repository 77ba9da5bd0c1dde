#pragma once
// Base of every component with game code. The world calls the hooks below in the frame order of
// World::Step; all are empty by default.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/routine.h"

namespace engine {

class Collider;

class Behaviour : public Component {
  public:
    ~Behaviour() override;
    Behaviour* AsBehaviour() final { return this; }

    // Engine callbacks.
    virtual void Awake() {}                         // at creation, once the whole template copy exists
    virtual void Start() {}                         // before the first Update, once active; once in a lifetime
    virtual void Update() {}                        // each frame
    virtual void FixedUpdate() {}                   // each physics step
    virtual void LateUpdate() {}                    // each frame after animation: cameras and followers
    virtual void OnTriggerStay(Collider& other) {}  // each physics step, per collider inside a trigger here
    virtual void OnEnable() {}                      // became active and enabled
    virtual void OnDisable() {}  // stopped being active and enabled (deactivation, disabling, destruction)
    virtual void OnDestroy() {}  // right before the behaviour is freed

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Runs the routine's first step now; later steps once per frame. See routine.h.
    void StartCoroutine(Routine routine);
    // A frame step on this behaviour's plain state: `step` runs now, then once per frame in the
    // routine pass, until it returns false; ended like a routine. See routine_scheduler.h.
    void StartFrameStep(bool (*step)(Behaviour&));
    // Ends every routine of this behaviour at its current wait.
    void StopAllCoroutines();

    // Methods callable by name: from animation clip events, Invoke and SendMessage.
    void RegisterMethod(std::string name, std::function<void()> method);
    // Changes whenever any behaviour registers a method, so caches of look-ups by name can tell.
    static std::uint64_t methodsVersion() { return methodsVersion_; }
    // Calls the method registered under `name`; false when there is none.
    bool SendMessage(std::string_view name);
    int FindMethod(std::string_view name) const;
    void CallMethodAt(int index);

    // Calls the registered method `name` after `delay` seconds of game time, then (for the
    // repeating form) every `period` seconds, until cancelled by name. Deactivation does not stop it.
    void Invoke(std::string_view name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float period);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    std::uint32_t routineEpoch() const { return routineEpoch_; }

    // Which per-frame hooks the concrete class overrides, so the world only walks those lists.
    enum Phase : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
    template <class T>
    static constexpr std::uint8_t PhasesOf() {
        std::uint8_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kLateUpdate;
        return m;
    }
    std::uint8_t phases() const { return phases_; }
    // True after Awake while the behaviour is enabled and its object active in the scene.
    bool liveForCallbacks() const { return enabledCallbackState_; }

  protected:
    void OnHierarchyActiveChanged(bool active) override;

  private:
    friend class World;
    friend class GameObject;
    struct Method {
        std::string name;
        std::function<void()> call;
    };
    bool enabled_ = true;
    std::uint8_t phases_ = kUpdate | kFixedUpdate | kLateUpdate;
    bool started_ = false;
    bool awoken_ = false;
    bool enabledCallbackState_ = false;  // last state reported through OnEnable/OnDisable
    bool doomed_ = false;                // freed in the destruction flush under way
    std::uint32_t routineEpoch_ = 0;     // bumped to end every routine of this behaviour
    std::uint64_t creationOrder_ = 0;    // its place among the world's behaviours, for Start's order
    std::vector<Method> methods_;
    static inline std::uint64_t methodsVersion_ = 0;
    void ReportEnabledState();
};

}  // namespace engine
