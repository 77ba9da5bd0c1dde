/*
 * Turns a frame's sound requests into voices, and the voices into limited 16-bit stereo. Request
 * only gathers what was asked for each clip id; Commit orders the gathered ids and passes each to
 * Start, which may fade out another voice to make room. Render then advances the voices, ducks the
 * bed, adds the music and applies volumes, mute and limiter sample by sample. All of these share
 * the voice pool and the gain state without a lock, so calls to them must not overlap.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kBlockFrames = 512;        // mixed at a time into the float bus
constexpr int kFadeSlots = 8;            // voices that may fade out beside the maxVoices playing ones
constexpr int kMergeBoostCount = 4;      // merged starts beyond this add nothing more
constexpr float kMergeBoostStep = 0.2f;  // each further start of a frame adds this share of loudness

float SafeRate(int rate) { return static_cast<float>(rate > 0 ? rate : 48000); }

}  // namespace

AudioMixer::AudioMixer(const AudioSettings& settings)
    : settings_(settings), music_(settings.sampleRate, settings.music) {
    settings_.maxVoices = std::max(1, settings_.maxVoices);
    clips_.resize(kMaxSoundIds);
    // The pool has its final size here: with 24 voices allowed, 32 slots. The extra ones let
    // stolen voices finish their fade while their replacements already play.
    voices_.resize(static_cast<std::size_t>(settings_.maxVoices + kFadeSlots));
    mixLeft_.resize(kBlockFrames);
    mixRight_.resize(kBlockFrames);
    bedLeft_.resize(kBlockFrames);
    bedRight_.resize(kBlockFrames);
    musicLeft_.resize(kBlockFrames);
    musicRight_.resize(kBlockFrames);
    const float rate = SafeRate(settings_.sampleRate);
    settings_.duckGain = std::clamp(settings_.duckGain, 0.0f, 1.0f);
    duckHoldSamples_ = std::max(0, static_cast<int>(settings_.duckHold * rate));
    const float depth = 1.0f - settings_.duckGain;
    // The duck moves in equal steps per sample: from 1 to 0.33 in 0.01 s at 48 kHz is 0.67 / 480,
    // about 0.0014. A time of zero gives a step of 1, which covers the whole range in one sample.
    duckDown_ = settings_.duckAttack > 0.0f ? depth / (settings_.duckAttack * rate) : 1.0f;
    duckUp_ = settings_.duckRelease > 0.0f ? depth / (settings_.duckRelease * rate) : 1.0f;
    fadeSamples_ = std::max(1, static_cast<int>(settings_.fadeSeconds * rate));
    // An exponential approach: each sample closes this share of the remaining distance. With 0.25
    // s at 48 kHz it is about 1/12000, so some 63% of the way back is done after 0.25 s.
    limiterRelease_ =
        settings_.limiterRelease > 0.0f ? 1.0f - std::exp(-1.0f / (settings_.limiterRelease * rate)) : 1.0f;
    muteStep_ = settings_.muteFadeSeconds > 0.0f ? 1.0f / (settings_.muteFadeSeconds * rate) : 1.0f;
}

// Voices point straight into clips_, which keeps its size after construction, so replacing one
// clip leaves voices of the others valid. Voices of the replaced clip stop at once, without a
// fade. The jitter limit keeps playback rates between 0.8 and 1.2.
bool AudioMixer::SetClip(SoundId id, SoundClip clip) {
    if (id >= kMaxSoundIds) return false;
    clip.settings.maxInstances = std::max(1, clip.settings.maxInstances);
    clip.settings.gain = std::clamp(clip.settings.gain, 0.0f, 1.0f);
    clip.settings.pitchJitter = std::clamp(clip.settings.pitchJitter, 0.0f, 0.2f);
    // A voice playing the old samples would read freed memory.
    for (Voice& v : voices_)
        if (v.clip && v.id == id) v.clip = nullptr;
    clips_[id] = std::move(clip);
    return true;
}

const SoundClip* AudioMixer::clip(SoundId id) const {
    if (id >= kMaxSoundIds || clips_[id].samples.empty()) return nullptr;
    return &clips_[id];
}

void AudioMixer::Request(SoundId id, float gain, float pan) {
    ++stats_.requested;
    // Written as a negated comparison so that a NaN gain is dropped too.
    if (id >= kMaxSoundIds || !(gain > 0.0f)) {
        ++stats_.dropped;
        return;
    }
    gain = std::min(gain, 1.0f);
    pan = std::clamp(pan, -1.0f, 1.0f);
    Pending& p = pending_[id];
    // An id enters the order list only on its first request since the last Commit, so the list
    // cannot outgrow kMaxSoundIds. Three requests for one clip count as one entry and two merged.
    if (p.count == 0) pendingOrder_[static_cast<std::size_t>(pendingCount_++)] = id;
    else ++stats_.merged;
    p.count += 1;
    p.loudest = std::max(p.loudest, gain);
    p.gainSum += gain;
    p.panSum += pan * gain;
}

void AudioMixer::Commit() {
    // Highest priority first, then the loudest, so that a frame with more starts than voices keeps
    // the ones that matter; the order of asking settles the rest.
    auto before = [this](SoundId a, SoundId b) {
        const int pa = clips_[a].settings.priority, pb = clips_[b].settings.priority;
        if (pa != pb) return pa > pb;
        return pending_[a].loudest > pending_[b].loudest;
    };
    // An insertion sort: stable, in place (a library sort may take a buffer), and a frame asks for
    // at most one start per clip.
    for (int i = 1; i < pendingCount_; ++i) {
        const SoundId id = pendingOrder_[static_cast<std::size_t>(i)];
        int j = i;
        for (; j > 0 && before(id, pendingOrder_[static_cast<std::size_t>(j - 1)]); --j)
            pendingOrder_[static_cast<std::size_t>(j)] = pendingOrder_[static_cast<std::size_t>(j - 1)];
        // The loop stops at the first entry that the id does not strictly beat, so equal entries
        // stay in the order they were asked for.
        pendingOrder_[static_cast<std::size_t>(j)] = id;
    }
    for (int i = 0; i < pendingCount_; ++i) {
        const SoundId id = pendingOrder_[static_cast<std::size_t>(i)];
        Pending& p = pending_[id];
        // Three requests whose loudest is 0.5 give a boost of 1.4 and start at 0.7. From the
        // fourth on the boost stays at 1.6, and the result is capped at 1.
        const float boost = 1.0f + kMergeBoostStep * static_cast<float>(std::min(p.count, kMergeBoostCount) - 1);
        // The mean pan weighted by gain: 0.6 at the far left and 0.2 at the far right give (-0.6 +
        // 0.2) / 0.8 = -0.5.
        const float pan = p.gainSum > 0.0f ? p.panSum / p.gainSum : 0.0f;
        Start(id, std::min(1.0f, p.loudest * boost), pan);
        // Cleared even when Start dropped the sound, so an unheard request is not retried in a
        // later frame.
        p = Pending{};
    }
    pendingCount_ = 0;
}

// A voice already fading keeps its countdown; restarting it would make the level jump back up and
// count the theft twice.
void AudioMixer::Fade(Voice& voice) {
    if (voice.fadeLeft >= 0) return;
    voice.fadeLeft = fadeSamples_;
    ++stats_.stolen;
}

// Start keeps the voices that are not fading at or below maxVoices, and the pool is larger than
// that, so some slot is either empty or fading.
AudioMixer::Voice* AudioMixer::FreeSlot() {
    Voice* shortest = nullptr;
    for (Voice& v : voices_) {
        if (!v.clip) return &v;
        if (v.fadeLeft >= 0 && (!shortest || v.fadeLeft < shortest->fadeLeft)) shortest = &v;
    }
    // Every slot holds a voice: the fade closest to its end is cut off (it is nearly silent).
    if (shortest) shortest->clip = nullptr;
    return shortest;
}

// A clip at its own limit replaces its oldest voice whatever else plays, which leaves the total
// unchanged. Only otherwise does a full mixer look for a victim: the lowest priority, and the
// oldest among equals. Fading voices count toward neither limit.
void AudioMixer::Start(SoundId id, float gain, float pan) {
    const SoundClip* c = clip(id);
    if (!c) {
        ++stats_.dropped;
        return;
    }
    const int priority = c->settings.priority;
    Voice* oldestOfClip = nullptr;
    Voice* weakest = nullptr;
    int instances = 0, playing = 0;
    for (Voice& v : voices_) {
        if (!v.clip || v.fadeLeft >= 0) continue;
        ++playing;
        if (v.id == id) {
            ++instances;
            if (!oldestOfClip || v.serial < oldestOfClip->serial) oldestOfClip = &v;
        }
        if (!weakest || v.priority < weakest->priority ||
            (v.priority == weakest->priority && v.serial < weakest->serial))
            weakest = &v;
    }
    if (instances >= c->settings.maxInstances && oldestOfClip) {
        Fade(*oldestOfClip);
    } else if (playing >= settings_.maxVoices && weakest) {
        // An equal priority gives way to the newer start: if the weakest voice has priority 2, a
        // start at 2 takes its place and one at 1 is dropped.
        if (weakest->priority > priority) {
            ++stats_.dropped;
            return;
        }
        Fade(*weakest);
    }
    Voice* slot = FreeSlot();
    if (!slot) {
        ++stats_.dropped;
        return;
    }
    const float jitter = c->settings.pitchJitter;
    // Keeping 24 bits lets the integer convert to float exactly, so the result cannot round up to
    // 1. A number is drawn even when the clip has no jitter.
    const float unit = static_cast<float>(pitchRandom_.Next() >> 8) * (1.0f / 16777216.0f);  // [0, 1)
    // Equal-power pan: the sum of both sides' power stays the same across the screen.
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    const float g = gain * c->settings.gain;
    // A jitter of 0.1 with unit 0.75 gives a rate of 1.05. It is held as a double because the step
    // is this rate times 2^32, more digits than a float carries.
    const double rate = 1.0 + static_cast<double>(jitter * (2.0f * unit - 1.0f));
    *slot = Voice{c,
                  id,
                  0,
                  static_cast<std::uint64_t>(rate * 4294967296.0),
                  g * std::cos(angle),
                  g * std::sin(angle),
                  priority,
                  nextSerial_++,
                  -1};
    ++stats_.started;
    // Another cue resets the hold to its full length rather than adding to it. A cue that was
    // dropped never gets here, so it does not duck the bed.
    if (c->settings.cue) duckHoldLeft_ = duckHoldSamples_;
}

void AudioMixer::SetMuted(bool muted) {
    muted_ = muted;
    // Before the first rendered frame there is no sound to click, so the gain jumps to its target;
    // later Render ramps it.
    if (stats_.framesMixed == 0) muteGain_ = muted ? 0.0f : 1.0f;
}

void AudioMixer::SetEffectsVolume(float volume) {
    effectsTarget_ = std::clamp(volume, 0.0f, 1.0f);
    if (stats_.framesMixed == 0) effectsGain_ = effectsTarget_;
}

void AudioMixer::SetMusicVolume(float volume) {
    musicTarget_ = std::clamp(volume, 0.0f, 1.0f);
    if (stats_.framesMixed == 0) musicGain_ = musicTarget_;
}

int AudioMixer::activeVoices() const {
    int n = 0;
    for (const Voice& v : voices_)
        if (v.clip && v.fadeLeft < 0) ++n;
    return n;
}

int AudioMixer::voicesOf(SoundId id) const {
    int n = 0;
    for (const Voice& v : voices_)
        if (v.clip && v.fadeLeft < 0 && v.id == id) ++n;
    return n;
}

// Adds the voice into the buses, so the caller must clear them first. The voice needs a clip with
// at least one sample, which Start ensures; a clip of exactly one sample ends without a sound.
// Clearing v.clip is what frees the slot.
void AudioMixer::MixVoice(Voice& v, float* left, float* right, int frames) {
    const float* s = v.clip->samples.data();
    // The last sample has no neighbour to blend with: the voice ends on reaching it.
    const std::uint64_t end = static_cast<std::uint64_t>(v.clip->samples.size() - 1) << 32;
    constexpr float kFraction = 1.0f / 4294967296.0f;
    const float gl = v.gainLeft, gr = v.gainRight;
    int i = 0;
    if (v.fadeLeft < 0) {
        for (; i < frames && v.position < end; ++i) {
            // The high 32 bits are the sample index and the low 32 the fraction: position 10.25
            // blends three quarters of sample 10 with one quarter of sample 11.
            const auto index = static_cast<std::size_t>(v.position >> 32);
            const float frac = static_cast<float>(static_cast<std::uint32_t>(v.position)) * kFraction;
            const float x = s[index] + (s[index + 1] - s[index]) * frac;
            left[i] += x * gl;
            right[i] += x * gr;
            v.position += v.step;
        }
    } else {
        // The fade is linear: its first sample plays at full level and its last at 1 /
        // fadeSamples_. It ends early if the clip runs out first.
        const float perSample = 1.0f / static_cast<float>(fadeSamples_);
        for (; i < frames && v.position < end && v.fadeLeft > 0; ++i) {
            const auto index = static_cast<std::size_t>(v.position >> 32);
            const float frac = static_cast<float>(static_cast<std::uint32_t>(v.position)) * kFraction;
            const float x = (s[index] + (s[index + 1] - s[index]) * frac) * static_cast<float>(v.fadeLeft) * perSample;
            --v.fadeLeft;
            left[i] += x * gl;
            right[i] += x * gr;
            v.position += v.step;
        }
        if (v.fadeLeft == 0) v.clip = nullptr;
    }
    if (v.position >= end) v.clip = nullptr;
}

void AudioMixer::Render(std::int16_t* out, int frames) {
    const float ceiling = std::clamp(settings_.limiterCeiling, 0.01f, 0.999f);
    while (frames > 0) {
        // The buses hold one block, so a request for 800 frames is mixed as 512 and then 288.
        // Gains and the duck's hold are members and carry on smoothly across blocks and calls.
        const int n = std::min(frames, kBlockFrames);
        std::fill_n(mixLeft_.data(), n, 0.0f);
        std::fill_n(mixRight_.data(), n, 0.0f);
        std::fill_n(bedLeft_.data(), n, 0.0f);
        std::fill_n(bedRight_.data(), n, 0.0f);
        for (Voice& v : voices_) {
            if (!v.clip) continue;
            const bool bed = v.clip->settings.bed;
            MixVoice(v, bed ? bedLeft_.data() : mixLeft_.data(), bed ? bedRight_.data() : mixRight_.data(), n);
        }
        // Without music the bus stays silent and costs nothing.
        const bool music = music_.active();
        if (music) {
            std::fill_n(musicLeft_.data(), n, 0.0f);
            std::fill_n(musicRight_.data(), n, 0.0f);
            music_.Render(musicLeft_.data(), musicRight_.data(), n, settings_.musicGain);
        }
        const float muteTarget = muted_ ? 0.0f : 1.0f;
        // Steps toward the target and stops exactly on it. The step is sized for a full swing, so
        // with 0.02 s at 48 kHz going from 0 to 1 takes 960 samples and from 1 to 0.8 about 192.
        const auto ramp = [this](float& gain, float target) {
            if (gain != target)
                gain = target > gain ? std::min(target, gain + muteStep_) : std::max(target, gain - muteStep_);
        };
        for (int i = 0; i < n; ++i) {
            // The bed goes down fast under a cue and comes back slowly once the cue's hold is over.
            if (duckHoldLeft_ > 0) {
                // The way down is part of the hold: of 12000 held samples, about 480 go into
                // reaching 0.33. A hold shorter than the attack would turn around before the bed
                // got there.
                --duckHoldLeft_;
                duckGain_ = std::max(settings_.duckGain, duckGain_ - duckDown_);
            } else if (duckGain_ < 1.0f) {
                duckGain_ = std::min(1.0f, duckGain_ + duckUp_);
            }
            const auto k = static_cast<std::size_t>(i);
            mixLeft_[k] += bedLeft_[k] * duckGain_;
            mixRight_[k] += bedRight_[k] * duckGain_;
            ramp(muteGain_, muteTarget);
            ramp(effectsGain_, effectsTarget_);
            ramp(musicGain_, musicTarget_);
            const float master = settings_.masterGain * muteGain_;
            float l = mixLeft_[k] * effectsGain_, r = mixRight_[k] * effectsGain_;
            if (music) {
                l += musicLeft_[k] * musicGain_;
                r += musicRight_[k] * musicGain_;
            }
            l *= master;
            r *= master;
            // A peak limiter with an instant attack: no sample ever passes the ceiling, so the
            // mix never clips however many loud voices meet; it lets go slowly, so it does not pump.
            const float peak = std::max(std::fabs(l), std::fabs(r));
            // A peak of 1.78 under a ceiling of 0.89 asks for a gain of 0.5, taken at once. One
            // gain from the louder side serves both, so limiting does not shift the stereo image.
            const float wanted = peak > ceiling ? ceiling / peak : 1.0f;
            limiterGain_ = wanted < limiterGain_ ? wanted : limiterGain_ + (wanted - limiterGain_) * limiterRelease_;
            l *= limiterGain_;
            r *= limiterGain_;
            const auto toPcm = [](float x) {
                // The cast truncates toward zero, so adding half with the matching sign rounds to
                // nearest. Scaling by 32767 keeps the magnitude within the range that stats_.peak
                // promises.
                const float scaled = std::clamp(x, -1.0f, 1.0f) * 32767.0f;
                return static_cast<std::int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
            };
            const std::int16_t pl = toPcm(l), pr = toPcm(r);
            stats_.peak = std::max({stats_.peak, std::abs(static_cast<int>(pl)), std::abs(static_cast<int>(pr))});
            out[0] = pl;
            out[1] = pr;
            out += 2;
        }
        frames -= n;
        // Once this is above zero, SetMuted and the volume setters leave the current gains alone
        // and changes are ramped.
        stats_.framesMixed += static_cast<std::uint64_t>(n);
    }
}

}  // namespace engine
