#pragma once
// How the game's mix is made: rate, voices, how place and distance shape a sound, the master bus.
#include "platform/audio/music_player.h"

namespace engine {

struct AudioSettings {
    int sampleRate = 48000;           // [Hz] of the clips and the mix; 800 samples per 1/60 s frame
    int maxVoices = 24;               // [voices] heard at once; more requests steal by priority
    float referenceDistance = 30.0f;  // [world units, > 0] from the listener: full volume within it
    float rolloff = 1.2f;             // [> 0] gain = (reference / distance) ^ rolloff beyond it
    float minimumGain = 0.05f;        // [0, 1] below this a placed sound is not started at all
    float panWidth = 0.75f;           // [0, 1] how far to its side a sound at the screen's edge sits
    float offscreenFalloff = 1.5f;    // [> 0] gain divides by 1 + this x screens outside the view
    float masterGain = 0.55f;         // [0, 1] the whole mix, before the limiter
    float limiterCeiling = 0.89f;     // [0, 1) the mix's peaks are held below this (about -1 dBFS)
    float limiterRelease = 0.25f;     // [seconds] the limiter lets go this slowly after a peak
    float fadeSeconds = 0.005f;       // [seconds] a stolen voice fades out over this
    float duckGain = 0.33f;           // [0, 1] the bed under a cue (0.33 is -9.6 dB); 1: no ducking
    float duckHold = 0.25f;           // [seconds] the bed stays down this long after a cue starts
    float duckAttack = 0.01f;         // [seconds] going down, fast enough not to mask the cue's start
    float duckRelease = 0.12f;        // [seconds] coming back up, slow enough not to pump
    float muteFadeSeconds = 0.02f;    // [seconds] muting, unmuting and volume changes ramp over this
    float musicGain = 0.32f;          // [0, 1] the music's level at full music volume: under the effects
    MusicSettings music;
};

}  // namespace engine
