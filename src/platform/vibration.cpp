/*
 * Passes vibration requests to one replaceable hook, provided it is installed and the stored
 * preference allows it.
 */
#include "platform/vibration.h"

#include <algorithm>

#include "platform/storage.h"

namespace engine {

namespace {
Vibration::Hook& TheHook() {
    static Vibration::Hook hook;
    return hook;
}
}  // namespace

void Vibration::SetHook(Hook hook) { TheHook() = std::move(hook); }

bool Vibration::supported() { return static_cast<bool>(TheHook()); }

bool Vibration::enabled() { return PlayerPrefs::GetInt(EnabledPreference, 1) != 0; }

void Vibration::SetEnabled(bool on) { PlayerPrefs::SetInt(EnabledPreference, on ? 1 : 0); }

void Vibration::Pulse(int milliseconds) {
    Hook& hook = TheHook();
    if (!hook || !enabled()) return;
    // Zero or a negative length still gives a pulse of 1 millisecond, and 5000 is cut to 1000.
    hook(std::clamp(milliseconds, 1, 1000));
}

}  // namespace engine
