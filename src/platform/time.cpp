/*
 * Passes each call on to whatever World::Current() returns at that moment and keeps no copy; the
 * per-frame values are read inline in the header through the clock pointer instead.
 */
#include "platform/time.h"

#include "platform/world.h"

namespace engine {

float Time::fixedDeltaTime() { return World::Current().timeSettings().fixedDeltaTime; }
float Time::timeScale() { return World::Current().timeScale(); }
void Time::setTimeScale(float scale) { World::Current().setTimeScale(scale); }
int Time::targetFrameRate() { return World::Current().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { World::Current().targetFrameRate = fps; }
int Time::vSyncCount() { return World::Current().vSyncCount; }
void Time::setVSyncCount(int count) { World::Current().vSyncCount = count; }

}  // namespace engine
