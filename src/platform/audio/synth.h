#pragma once
// A few building blocks to make sound clips in code: tones that glide, filtered noise, envelopes
// and a filter sweep. Every call adds into a mono buffer at the given rate; times in seconds,
// frequencies in Hz. Noise draws from the caller's own generator, so a clip comes out the same
// on every run.
#include <vector>

#include "platform/random.h"

namespace engine::synth {

enum class Wave { Sine, Triangle, Square, Saw };
enum class FilterKind { LowPass, BandPass, HighPass };

// Loudness over one sound's life: rises over `attack`, stays for `hold`, then falls by e every
// `decay`; the last `release` of its length ramps down to exactly 0, so nothing clicks.
struct Envelope {
    float attack = 0.002f;  // [s]
    float hold = 0.0f;      // [s]
    float decay = 0.1f;     // [s, > 0] time for the level to fall to 1/e
    float release = 0.01f;  // [s]
    float At(float t, float length) const;
};

struct Tone {
    Wave wave = Wave::Sine;
    float start = 0.0f, length = 0.2f;  // [s]
    float from = 440.0f, to = 440.0f;   // [Hz] glides exponentially from one to the other
    float gain = 0.5f;
    Envelope envelope;
    float vibratoRate = 0.0f;   // [Hz]
    float vibratoDepth = 0.0f;  // [fraction of the frequency]
};

struct Noise {
    float start = 0.0f, length = 0.2f;
    float gain = 0.5f;
    Envelope envelope;
    FilterKind filter = FilterKind::LowPass;
    float from = 4000.0f, to = 4000.0f;  // [Hz] the filter's corner, gliding over the length
    float resonance = 0.7f;              // [0.5, 10] higher rings at the corner
};
// Adds into `out`, growing it when the sound runs past its end.
void Add(std::vector<float>& out, int rate, const Tone& tone);
void Add(std::vector<float>& out, int rate, const Noise& noise, Pcg32& random);
// Filters the whole buffer, the corner gliding from `from` to `to` across it.
void Filter(std::vector<float>& buffer, int rate, FilterKind kind, float from, float to, float resonance = 0.7f);
// Soft saturation for weight: tanh(drive x) / tanh(drive).
void Saturate(std::vector<float>& buffer, float drive);
// Scales the buffer so that its largest magnitude is `peak`; a silent buffer stays silent.
void Normalize(std::vector<float>& buffer, float peak);

}  // namespace engine::synth
