#pragma once
// Short pulses of the phone's vibration motor for what the player should feel (hurt, fallen, a
// building opened, the flag taken). Only a platform that has a motor installs a hook (the
// browser, where navigator.vibrate exists); elsewhere pulses cost a check and do nothing. The
// player can switch them off (kept in the preferences).
#include <functional>

namespace engine {

class Vibration {
  public:
    static constexpr const char* EnabledPreference = "Vibration";  // 1 on (the default), 0 off

    // The platform's motor: called with a pulse's length [milliseconds]. Empty: no motor.
    using Hook = std::function<void(int milliseconds)>;
    static void SetHook(Hook hook);
    static bool supported();

    static bool enabled();
    static void SetEnabled(bool enabled);

    // A pulse of `milliseconds` [1, 1000], when supported and switched on.
    static void Pulse(int milliseconds);
};

}  // namespace engine
