#pragma once
// A sound the mixer can play: mono samples at the mix rate and how the clip behaves when many
// sounds want to play at once.
#include <cstdint>
#include <vector>

namespace engine {

// Names a clip. The game picks the numbers (its own list of sounds); the mixer keeps up to
// kMaxSoundIds of them.
using SoundId = std::uint16_t;
inline constexpr SoundId kMaxSoundIds = 64;

struct SoundSettings {
    float gain = 1.0f;         // [0, 1] loudness at full volume (close to the listener, on screen)
    int priority = 50;         // [0, 255] a louder claim to a voice when all voices are taken
    int maxInstances = 3;      // [voices, >= 1] copies of this clip heard at once
    bool positional = true;    // false: centred at full volume wherever it is asked from
    float pitchJitter = 0.0f;  // [0, 0.2] each start plays up to this fraction faster or slower
    // The mix's ducking: a bed sound (the battle's shots and blasts) is turned down for a moment
    // whenever a cue (the player's own doings, the level's turns) starts, so the cue is heard.
    bool bed = false;
    bool cue = false;
};

struct SoundClip {
    std::vector<float> samples;  // mono, [-1, 1], at the mixer's sample rate
    SoundSettings settings;
};

}  // namespace engine
