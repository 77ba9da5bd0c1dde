/*
 * Gates a behaviour's callbacks on its own flag and its object's active state, and hands routines,
 * frame steps and timed calls to the world's scheduler. Both setEnabled and a hierarchy change end
 * in ReportEnabledState, which compares the combined state with the last one reported. Named
 * methods sit in a list that grows or is overwritten in place, so an index from FindMethod stays
 * good.
 */
#include "platform/behaviour.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/routine_scheduler.h"
#include "platform/world.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    ReportEnabledState();
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::OnHierarchyActiveChanged(bool active) {
    if (!active) ++routineEpoch_;  // deactivation ends this behaviour's routines
    ReportEnabledState();
}

void Behaviour::ReportEnabledState() {
    // Before Awake nothing is reported, so a flag changed early raises no callback.
    if (!awoken_) return;
    bool now = isActiveAndEnabled();
    // Disabling a behaviour whose object is already inactive leaves the combined state false, so
    // OnDisable does not run twice.
    if (now == enabledCallbackState_) return;
    enabledCallbackState_ = now;
    // Queued ahead of OnEnable. A behaviour switched off and on again before its Start comes
    // through here once more, as started_ is still false.
    if (now && !started_) world().QueueStart(this);
    if (now) OnEnable();
    else OnDisable();
}

void Behaviour::StartCoroutine(Routine routine) {
    // The object's state alone decides; a disabled behaviour on an active object can still start
    // routines.
    if (!gameObject().activeInHierarchy()) {
        Log::Warning("StartCoroutine: '" + gameObject().name() + "' is inactive; the routine does not run");
        return;
    }
    world().scheduler().Start(this, std::move(routine), world().frameCount());
}

void Behaviour::StartFrameStep(bool (*step)(Behaviour&)) {
    if (!gameObject().activeInHierarchy()) {
        Log::Warning("StartFrameStep: '" + gameObject().name() + "' is inactive; the step does not run");
        return;
    }
    world().scheduler().StartStep(this, step, world().frameCount());
}

void Behaviour::StopAllCoroutines() { ++routineEpoch_; }

void Behaviour::RegisterMethod(std::string name, std::function<void()> method) {
    ++methodsVersion_;
    for (auto& m : methods_)
        if (m.name == name) {
            // Replacing in place keeps the index, so a call that was resolved to a number earlier
            // reaches the new function.
            m.call = std::move(method);
            return;
        }
    methods_.push_back({std::move(name), std::move(method)});
}

int Behaviour::FindMethod(std::string_view name) const {
    for (std::size_t i = 0; i < methods_.size(); ++i)
        if (methods_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Behaviour::CallMethodAt(int index) {
    if (index >= 0 && index < static_cast<int>(methods_.size())) methods_[index].call();
}

bool Behaviour::SendMessage(std::string_view name) {
    int i = FindMethod(name);
    if (i < 0) return false;
    CallMethodAt(i);
    return true;
}

void Behaviour::Invoke(std::string_view name, float delay) {
    int m = FindMethod(name);
    if (m < 0) {
        Log::Error("Invoke: '" + gameObject().name() + "' has no method '" + std::string(name) + "'");
        return;
    }
    // A period of -1 sets a single call apart from a repeating one, which passes 0 or more.
    world().scheduler().AddInvoke(this, name, m, world().time() + delay, -1.0f, world().frameCount());
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float period) {
    int m = FindMethod(name);
    if (m < 0) {
        Log::Error("InvokeRepeating: '" + gameObject().name() + "' has no method '" + std::string(name) + "'");
        return;
    }
    // A negative period becomes 0, so -1 here is not taken for a single call.
    world().scheduler().AddInvoke(this, name, m, world().time() + delay, period < 0.0f ? 0.0f : period,
                                  world().frameCount());
}

void Behaviour::CancelInvoke(std::string_view name) { world().scheduler().CancelInvoke(this, name); }
void Behaviour::CancelInvoke() { world().scheduler().CancelInvoke(this, {}); }
bool Behaviour::IsInvoking(std::string_view name) const { return world().scheduler().IsInvoking(this, name); }

}  // namespace engine
