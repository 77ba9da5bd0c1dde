#pragma once
// The advertising-pacing values the publisher's remote configuration holds for this game. Zero
// or false until the service has answered; written on the main thread only.
#include <cstdint>

namespace outpost {

struct RemoteConfigValues {
    RemoteConfigValues() = delete;
    static inline double int_grace_time = 0.0;
    static inline std::int64_t int_grace_level = 0;
    static inline double cooldown_between_INTs = 0.0;
    static inline double cooldown_after_RVs = 0.0;
    static inline bool Show_int_if_fail = false;
    static inline bool INT_in_stage = false;
};

}  // namespace outpost
