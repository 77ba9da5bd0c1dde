/*
 * Keeps the flag in PlayerPrefs, where a missing or unparsable value reads as on.
 */
#include "platform/screen_shake_setting.h"

#include "platform/storage.h"

namespace engine {

bool ScreenShakeSetting::enabled() { return PlayerPrefs::GetInt(EnabledPreference, 1) != 0; }

void ScreenShakeSetting::SetEnabled(bool on) { PlayerPrefs::SetInt(EnabledPreference, on ? 1 : 0); }

}  // namespace engine
