/*
 * Builds sounds by adding tones and filtered noise into a mono buffer, then shaping the result in
 * place. Both Add functions have Span find and make the room, then work out pitch or corner,
 * envelope and waveform afresh for each sample. Filter, Saturate and Normalize work on whatever
 * the buffer holds at that moment, so their order changes the sound; a Normalize before a later
 * Add no longer bounds the peak.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {

constexpr float kTwoPi = 6.28318531f;

// A state-variable filter (two poles): one pass yields all three responses.
struct Svf {
    // The filter's memory between samples: use a new Svf for each sound and feed it samples in
    // order.
    float low = 0.0f, band = 0.0f;
    float Step(float x, float corner, float rate, float resonance, FilterKind kind) {
        // Corners above 0.16 of the rate act as that limit, 7680 Hz at 48 kHz, which keeps f below
        // 1.
        const float f = 2.0f * std::sin(3.14159265f * std::min(corner, rate * 0.16f) / rate);
        const float q = 1.0f / std::clamp(resonance, 0.5f, 10.0f);
        low += f * band;
        const float high = x - low - q * band;
        band += f * high;
        switch (kind) {
            case FilterKind::LowPass:
                return low;
            case FilterKind::BandPass:
                return band;
            case FilterKind::HighPass:
                return high;
        }
        return low;
    }
};

// Equal shares multiply by equal ratios: 440 to 880 at 0.5 gives about 622. A ratio needs positive
// ends, so otherwise it runs linearly.
float Glide(float from, float to, float share) {
    if (from <= 0.0f || to <= 0.0f) return from + (to - from) * share;
    return from * std::pow(to / from, share);
}

float Oscillator(Wave wave, float phase) {  // phase in [0, 1)
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
    }
    return 0.0f;
}

// Returns the sample count and sets `first`. A length of zero or less gives 0, so the callers'
// loops never divide by it. At 48000 Hz, start 0.5 and length 0.25 give 24000 and 12000, and `out`
// grows to at least 36000.
std::size_t Span(std::vector<float>& out, int rate, float start, float length, std::size_t& first) {
    first = static_cast<std::size_t>(std::max(0.0f, start) * static_cast<float>(rate));
    const auto n = static_cast<std::size_t>(std::max(0.0f, length) * static_cast<float>(rate));
    if (out.size() < first + n) out.resize(first + n, 0.0f);
    return n;
}

}  // namespace

float Envelope::At(float t, float length) const {
    if (t < 0.0f || t >= length) return 0.0f;
    float level = 1.0f;
    if (attack > 0.0f && t < attack) {
        level = t / attack;
    } else if (t > attack + hold) {
        level = std::exp(-(t - attack - hold) / std::max(decay, 1e-4f));
    }
    const float left = length - t;
    // Multiplies the level reached so far, so the ramp to 0 also works when it overlaps the attack
    // or hold.
    if (release > 0.0f && left < release) level *= left / release;
    return level;
}

void Add(std::vector<float>& out, int rate, const Tone& tone) {
    std::size_t first = 0;
    const std::size_t n = Span(out, rate, tone.start, tone.length, first);
    const float dt = 1.0f / static_cast<float>(rate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * dt;
        float f = Glide(tone.from, tone.to, t / tone.length);
        if (tone.vibratoRate > 0.0f) f *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t);
        out[first + i] += tone.gain * tone.envelope.At(t, tone.length) * Oscillator(tone.wave, phase);
        // Phase is summed step by step because the frequency changes; computing it from f * t
        // would make the pitch wrong during a glide.
        phase += f * dt;
        phase -= std::floor(phase);
    }
}

void Add(std::vector<float>& out, int rate, const Noise& noise, Pcg32& random) {
    std::size_t first = 0;
    const std::size_t n = Span(out, rate, noise.start, noise.length, first);
    const float dt = 1.0f / static_cast<float>(rate);
    Svf svf;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * dt;
        // The top 24 bits fit a float exactly and map to [-1, 1). One draw per sample means a
        // changed length shifts the random numbers later sounds get.
        const float white = static_cast<float>(random.Next() >> 8) * (2.0f / 16777216.0f) - 1.0f;
        const float corner = Glide(noise.from, noise.to, t / noise.length);
        const float x = svf.Step(white, corner, static_cast<float>(rate), noise.resonance, noise.filter);
        out[first + i] += noise.gain * noise.envelope.At(t, noise.length) * x;
    }
}

void Filter(std::vector<float>& buffer, int rate, FilterKind kind, float from, float to, float resonance) {
    Svf svf;
    const float n = static_cast<float>(std::max<std::size_t>(buffer.size(), 1));
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] =
            svf.Step(buffer[i], Glide(from, to, static_cast<float>(i) / n), static_cast<float>(rate), resonance, kind);
}

void Saturate(std::vector<float>& buffer, float drive) {
    if (!(drive > 0.0f)) return;
    // Keeps full scale at 1 while lifting quieter samples: with drive 2, 0.5 becomes about 0.79.
    const float norm = 1.0f / std::tanh(drive);
    for (float& x : buffer) x = std::tanh(drive * x) * norm;
}

void Normalize(std::vector<float>& buffer, float peak) {
    float largest = 0.0f;
    for (float x : buffer) largest = std::max(largest, std::fabs(x));
    if (largest <= 0.0f) return;
    const float scale = peak / largest;
    for (float& x : buffer) x *= scale;
}

}  // namespace engine::synth
