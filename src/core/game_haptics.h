#pragma once
// What the player feels on a phone that can vibrate: one short pulse for each of these moments,
// long enough to tell apart in the hand. Nothing on a device without a motor or with the setting
// off (engine::Vibration).
#include "platform/vibration.h"

namespace outpost {

inline constexpr int kHurtPulseMs = 35;            // [ms] the player is hit
inline constexpr int kFallPulseMs = 220;           // [ms] the player falls
inline constexpr int kBuildingOpenedPulseMs = 60;  // [ms] a buy zone is paid off and its building stands
inline constexpr int kFlagCapturePulseMs = 120;    // [ms] the player starts taking the enemy flag

}  // namespace outpost
