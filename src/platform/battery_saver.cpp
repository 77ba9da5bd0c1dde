/*
 * Stores the saver flag as an integer in PlayerPrefs and reads it back on each query, so a change
 * counts from the next call.
 */
#include "platform/battery_saver.h"

#include <algorithm>

#include "platform/storage.h"

namespace engine {

bool BatterySaver::enabled() { return PlayerPrefs::GetInt(EnabledPreference, 0) != 0; }

void BatterySaver::SetEnabled(bool on) { PlayerPrefs::SetInt(EnabledPreference, on ? 1 : 0); }

int BatterySaver::MaxFrameRate(int targetRate) {
    const int cap = enabled() ? SaverFrameRate : NormalFrameRate;
    return targetRate > 0 ? std::min(cap, targetRate) : cap;
}

}  // namespace engine
