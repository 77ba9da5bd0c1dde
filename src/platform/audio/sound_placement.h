#pragma once
// Where a sound sits for the listener, the main camera: left to right by where it shows on the
// screen, quieter with its distance from the camera and quieter again the further it lies outside
// the view.
#include "platform/audio/audio_settings.h"
#include "platform/math.h"

namespace engine {

class Camera;

struct SoundPlacement {
    float gain = 1.0f;  // [0, 1]
    float pan = 0.0f;   // [-1 left, 1 right]
};

// A null camera hears everything centred at full volume.
SoundPlacement PlaceSound(const AudioSettings& settings, const Camera* listener, Vector3 position, float screenWidth,
                          float screenHeight);

}  // namespace engine
