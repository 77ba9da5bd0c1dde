/*
 * Builds each of the game's sounds as a ready clip. MakeSound seeds a random generator from the
 * sound's number, and Synthesise uses it to layer tones and filtered noise into one buffer through
 * the small helpers above it. The buffer is then levelled, and the settings and the bed and cue
 * flags are attached. The layers of a sound share one generator, so adding or reordering its noise
 * or random draws changes what follows within that sound, but no other sound.
 */
#include "models/sound_bank.h"

#include <array>
#include <cmath>

#include "platform/audio/synth.h"

namespace outpost::models {

namespace {

using engine::synth::Envelope;
using engine::synth::FilterKind;
using engine::synth::Noise;
using engine::synth::Tone;
using engine::synth::Wave;
using Buffer = std::vector<float>;

// Notes of the interface's cues [Hz].
constexpr float kC5 = 523.25f, kE5 = 659.25f, kG5 = 783.99f, kGs5 = 830.61f, kB5 = 987.77f, kC6 = 1046.5f,
                kE6 = 1318.5f, kG4 = 392.0f;

// The arguments come in another order than Envelope's fields: decay stands before hold, so that a
// plain strike needs only attack and decay. Env(0.012f, 0.1f, 0.05f, 0.03f) becomes
// Envelope{0.012, 0.05, 0.1, 0.03}.
Envelope Env(float attack, float decay, float hold = 0.0f, float release = 0.01f) {
    return Envelope{attack, hold, decay, release};
}

// The target grows to the length of the source but never shrinks, so a shorter source leaves the
// target's tail as it was.
void MixInto(Buffer& into, const Buffer& from, float gain = 1.0f) {
    if (into.size() < from.size()) into.resize(from.size(), 0.0f);
    for (std::size_t i = 0; i < from.size(); ++i) into[i] += from[i] * gain;
}

// A voice-like sound: a buzzing tone shaped by two formants (the vowel), for the grunts.
Buffer Voice(int rate, const Tone& buzz, float formant1, float formant2) {
    Buffer source;
    engine::synth::Add(source, rate, buzz);
    // Both filters start from their own copy of the raw buzz and are summed afterwards. Run one
    // after the other, they would leave little but what the two bands have in common.
    Buffer a = source, b = source;
    engine::synth::Filter(a, rate, FilterKind::BandPass, formant1, formant1, 2.5f);
    engine::synth::Filter(b, rate, FilterKind::BandPass, formant2, formant2, 3.0f);
    MixInto(a, b, 0.6f);
    return a;
}

// Brass-like notes: sawtooth through a gentle low-pass.
Buffer Brass(int rate, std::initializer_list<Tone> notes, float corner) {
    Buffer b;
    // The notes are summed first and filtered once, so a chord passes through the low-pass as one
    // sound.
    for (const Tone& n : notes) engine::synth::Add(b, rate, n);
    engine::synth::Filter(b, rate, FilterKind::LowPass, corner, corner, 0.8f);
    return b;
}

// Equal start and end pitches keep the note steady. Vibrato stays at Tone's defaults; a caller
// that wants it sets it on the returned tone.
Tone Note(Wave wave, float start, float length, float hz, float gain, Envelope env) {
    Tone t;
    t.wave = wave;
    t.start = start;
    t.length = length;
    t.from = t.to = hz;
    t.gain = gain;
    t.envelope = env;
    return t;
}

// Starts as a steady note at the first pitch, then only the end pitch is moved.
Tone Glide(Wave wave, float start, float length, float from, float to, float gain, Envelope env) {
    Tone t = Note(wave, start, length, from, gain, env);
    t.to = to;
    return t;
}

// What differs between the notes of a call; the wave and the gain of 0.45 are fixed in Call. The
// pitch comes first here, whereas Note takes start and length before it, so mind the order in
// brace lists.
struct CallNote {
    float hz, start, length;
    Envelope envelope;
};

// A bugle's call: two brass notes, the second held with a little vibrato.
Buffer Call(int rate, const CallNote& first, const CallNote& second, float vibratoDepth, float corner) {
    Tone held = Note(Wave::Saw, second.start, second.length, second.hz, 0.45f, second.envelope);
    held.vibratoRate = 5.5f;
    held.vibratoDepth = vibratoDepth;
    return Brass(rate, {Note(Wave::Saw, first.start, first.length, first.hz, 0.45f, first.envelope), held}, corner);
}

// Passes its arguments on in the order of Noise's fields. Equal `from` and `to` hold the filter in
// place, different ones sweep it.
Noise Hiss(float start, float length, float gain, Envelope env, FilterKind kind, float from, float to,
           float resonance = 0.7f) {
    return Noise{start, length, gain, env, kind, from, to, resonance};
}

// A falling noise crack, a low sine body and a quieter, later noise tail. The body drops to 35% of
// its pitch over half the length: for the rifle, from 160 to 56 Hz in 0.16.
Buffer Shot(int rate, engine::Pcg32& rng, float crackDecay, float crackFrom, float bodyHz, float length) {
    Buffer b;
    engine::synth::Add(
        b, rate,
        Hiss(0.0f, length, 1.0f, Env(0.0005f, crackDecay, 0.0f, 0.04f), FilterKind::LowPass, crackFrom, 900.0f), rng);
    engine::synth::Add(b, rate,
                       Glide(Wave::Sine, 0.0f, 0.5f * length, bodyHz, bodyHz * 0.35f, 0.8f, Env(0.001f, 0.045f)));
    // The short room behind the crack.
    engine::synth::Add(
        b, rate, Hiss(0.015f, length, 0.25f, Env(0.01f, 0.1f, 0.0f, 0.06f), FilterKind::LowPass, 1400.0f, 300.0f), rng);
    // Saturation comes after the last layer so that it works on their sum; moved earlier, it would
    // leave the later layers undriven.
    engine::synth::Saturate(b, 1.6f);
    return b;
}

// Length and decay scale the layers together, so one recipe serves both blasts. For the shell
// burst (1.5, 0.38, 70) the boom lasts 0.9 and falls from 70 to 28 Hz, and the debris runs from
// 0.12 to 1.17, inside the blast's own length.
Buffer Explosion(int rate, engine::Pcg32& rng, float length, float decay, float boomHz) {
    Buffer b;
    engine::synth::Add(
        b, rate, Hiss(0.0f, length, 1.0f, Env(0.001f, decay, 0.0f, 0.1f), FilterKind::LowPass, 5000.0f, 120.0f), rng);
    engine::synth::Add(
        b, rate,
        Glide(Wave::Sine, 0.0f, 0.6f * length, boomHz, boomHz * 0.4f, 1.1f, Env(0.002f, 0.7f * decay, 0.0f, 0.05f)));
    engine::synth::Add(
        b, rate, Hiss(0.01f, 0.4f * length, 0.35f, Env(0.001f, 0.07f), FilterKind::BandPass, 2600.0f, 1500.0f, 2.0f),
        rng);
    // Debris falling back after the blast.
    engine::synth::Add(
        b, rate,
        Hiss(0.12f, 0.7f * length, 0.12f, Env(0.05f, 0.2f, 0.0f, 0.1f), FilterKind::HighPass, 3000.0f, 3000.0f), rng);
    engine::synth::Saturate(b, 2.4f);
    return b;
}

Buffer Synthesise(GameSound sound, int rate, engine::Pcg32& rng) {
    namespace s = engine::synth;
    Buffer b;
    switch (sound) {
        case GameSound::RifleShot:
            return Shot(rate, rng, 0.045f, 7000.0f, 160.0f, 0.32f);
        case GameSound::MachineGunShot:
            return Shot(rate, rng, 0.028f, 6000.0f, 210.0f, 0.2f);
        case GameSound::GrenadeThrow:
            // A very short click, then from 0.05 a slowly swelling noise whose band climbs from
            // 500 to 1800 Hz.
            s::Add(b, rate, Note(Wave::Square, 0.0f, 0.012f, 2400.0f, 0.25f, Env(0.0005f, 0.003f, 0.0f, 0.003f)));
            s::Add(b, rate,
                   Hiss(0.05f, 0.4f, 1.0f, Env(0.15f, 0.12f, 0.0f, 0.05f), FilterKind::BandPass, 500.0f, 1800.0f, 1.5f),
                   rng);
            return b;
        case GameSound::MortarLaunch:
            s::Add(b, rate, Glide(Wave::Sine, 0.0f, 0.35f, 120.0f, 45.0f, 1.0f, Env(0.002f, 0.1f)));
            s::Add(b, rate,
                   Hiss(0.0f, 0.5f, 0.6f, Env(0.001f, 0.08f, 0.0f, 0.05f), FilterKind::LowPass, 2500.0f, 200.0f), rng);
            s::Add(b, rate, Glide(Wave::Triangle, 0.0f, 0.25f, 320.0f, 260.0f, 0.25f, Env(0.002f, 0.06f)));
            s::Saturate(b, 2.0f);
            return b;
        case GameSound::GrenadeBurst:
            return Explosion(rate, rng, 1.1f, 0.25f, 90.0f);
        case GameSound::ShellBurst:
            return Explosion(rate, rng, 1.5f, 0.38f, 70.0f);
        case GameSound::SoldierDown:
            // The voice is assigned to the buffer, not mixed in, so it has to come before the
            // other layers. The thud starts at 0.14, just before the grunt ends at 0.16.
            b = Voice(rate, Glide(Wave::Saw, 0.0f, 0.16f, 175.0f, 120.0f, 0.7f, Env(0.01f, 0.07f)), 600.0f, 1000.0f);
            s::Add(b, rate, Glide(Wave::Sine, 0.14f, 0.16f, 110.0f, 55.0f, 0.8f, Env(0.001f, 0.04f)));
            s::Add(b, rate, Hiss(0.14f, 0.22f, 0.5f, Env(0.001f, 0.04f), FilterKind::LowPass, 900.0f, 300.0f), rng);
            return b;
        case GameSound::TokenPickup:
            s::Add(b, rate, Note(Wave::Sine, 0.0f, 0.22f, kE6, 0.6f, Env(0.001f, 0.07f)));
            s::Add(b, rate, Note(Wave::Sine, 0.045f, 0.2f, 1975.5f, 0.5f, Env(0.001f, 0.06f)));
            // A brief sparkle at 3951 Hz, an octave above the second note.
            s::Add(b, rate, Note(Wave::Sine, 0.0f, 0.05f, 3951.0f, 0.12f, Env(0.0005f, 0.01f)));
            return b;
        case GameSound::TokenPaid:
            // A ring that lasts long enough to be caught over the shots.
            s::Add(b, rate, Note(Wave::Triangle, 0.0f, 0.2f, 880.0f, 0.6f, Env(0.001f, 0.1f)));
            // An octave above the main ring and quicker to decay, so the brightness fades before
            // the body.
            s::Add(b, rate, Note(Wave::Sine, 0.0f, 0.12f, 1760.0f, 0.3f, Env(0.001f, 0.04f)));
            s::Add(b, rate,
                   Hiss(0.0f, 0.02f, 0.3f, Env(0.0005f, 0.004f, 0.0f, 0.005f), FilterKind::HighPass, 5000.0f, 5000.0f),
                   rng);
            return b;
        case GameSound::BuildingUnlocked: {
            const std::array<float, 4> notes{kC5, kE5, kG5, kC6};
            // A rising C major chord, one note every 0.09. The notes outlast that step, so all
            // four sound together from 0.27, when the last one enters, until the first ends at
            // 0.4.
            for (std::size_t i = 0; i < notes.size(); ++i) {
                const float at = 0.09f * static_cast<float>(i);
                const float length = i + 1 == notes.size() ? 0.6f : 0.4f;
                s::Add(b, rate, Note(Wave::Triangle, at, length, notes[i], 0.4f, Env(0.003f, 0.18f, 0.0f, 0.05f)));
                s::Add(b, rate, Note(Wave::Sine, at, length, 2.0f * notes[i], 0.12f, Env(0.003f, 0.12f, 0.0f, 0.05f)));
            }
            return b;
        }
        case GameSound::SoldierReady:
            // Rises a fourth, from G4 to C5; the second note starts 0.02 after the first has
            // ended.
            return Call(rate, {kG4, 0.0f, 0.16f, Env(0.012f, 0.1f, 0.05f, 0.03f)},
                        {kC5, 0.18f, 0.45f, Env(0.015f, 0.2f, 0.15f, 0.06f)}, 0.008f, 2200.0f);
        case GameSound::WeaponBoxReady: {
            // Pairs of pitch and decay. The pitches are not all whole multiples of the lowest
            // (1247 is about 2.4 times 523), which gives a metallic clank rather than a note, and
            // the higher ones die away sooner.
            const std::array<std::pair<float, float>, 4> partials{
                {{523.0f, 0.15f}, {1247.0f, 0.1f}, {2093.0f, 0.07f}, {3180.0f, 0.05f}}};
            for (const auto& [hz, decay] : partials)
                s::Add(b, rate, Note(Wave::Sine, 0.0f, 0.6f, hz, 0.3f, Env(0.0008f, decay, 0.0f, 0.05f)));
            s::Add(b, rate, Glide(Wave::Sine, 0.0f, 0.15f, 140.0f, 70.0f, 0.7f, Env(0.001f, 0.04f)));
            s::Add(b, rate, Hiss(0.0f, 0.05f, 0.3f, Env(0.0005f, 0.01f), FilterKind::BandPass, 3000.0f, 3000.0f, 1.5f),
                   rng);
            return b;
        }
        case GameSound::WoundedPickedUp:
            s::Add(b, rate,
                   Hiss(0.0f, 0.32f, 0.6f, Env(0.1f, 0.1f, 0.0f, 0.05f), FilterKind::BandPass, 400.0f, 1600.0f, 1.2f),
                   rng);
            s::Add(b, rate, Glide(Wave::Sine, 0.0f, 0.3f, 330.0f, 660.0f, 0.35f, Env(0.03f, 0.12f, 0.0f, 0.05f)));
            // The grunt is mixed in here, because the buffer already holds the sweep and the
            // glide; assigning it would throw them away.
            MixInto(b, Voice(rate, Glide(Wave::Saw, 0.02f, 0.12f, 150.0f, 132.0f, 0.5f, Env(0.01f, 0.06f)), 700.0f,
                             1150.0f));
            return b;
        case GameSound::SoldierHealed: {
            const std::array<float, 4> notes{kE5, kGs5, kB5, kE6};
            // Like the unlocking chord but in E major and softer: the starts are 0.07 apart, so
            // the last note enters at 0.21 and ends at 0.86.
            for (std::size_t i = 0; i < notes.size(); ++i) {
                const float at = 0.07f * static_cast<float>(i);
                s::Add(b, rate, Note(Wave::Sine, at, 0.65f, notes[i], 0.35f, Env(0.002f, 0.25f, 0.0f, 0.08f)));
                s::Add(b, rate, Note(Wave::Sine, at, 0.4f, 2.0f * notes[i], 0.08f, Env(0.002f, 0.12f, 0.0f, 0.05f)));
            }
            return b;
        }
        case GameSound::SupplyDropLanded:
            s::Add(b, rate, Glide(Wave::Sine, 0.0f, 0.5f, 80.0f, 38.0f, 1.0f, Env(0.002f, 0.14f, 0.0f, 0.05f)));
            s::Add(b, rate,
                   Hiss(0.0f, 0.6f, 0.7f, Env(0.001f, 0.12f, 0.0f, 0.05f), FilterKind::LowPass, 1500.0f, 150.0f), rng);
            s::Add(b, rate, Hiss(0.05f, 0.25f, 0.25f, Env(0.001f, 0.05f), FilterKind::BandPass, 2200.0f, 2200.0f, 3.0f),
                   rng);
            s::Saturate(b, 1.5f);
            return b;
        case GameSound::SupplyDropOpened: {
            // The drop's tokens spill out: a handful of coin rings, each its own pitch and moment.
            const std::array<float, 5> pentatonic{kC6, 1174.7f, kE6, 1568.0f, 1760.0f};
            s::Add(b, rate, Hiss(0.0f, 0.25f, 0.5f, Env(0.03f, 0.06f), FilterKind::BandPass, 1200.0f, 3000.0f, 1.2f),
                   rng);
            for (int i = 0; i < 7; ++i) {
                // The random part stays below 0.02 while the rings are 0.06 apart, so they never
                // swap places; the last one starts between 0.38 and 0.4. The moment is drawn
                // before the pitch, and swapping the two draws would change the sound.
                const float at =
                    0.02f + 0.06f * static_cast<float>(i) + 0.02f * static_cast<float>(rng.NextBelow(100)) / 100.0f;
                const float hz = pentatonic[rng.NextBelow(static_cast<std::uint32_t>(pentatonic.size()))];
                s::Add(b, rate, Note(Wave::Sine, at, 0.2f, hz, 0.35f, Env(0.001f, 0.06f)));
                // A quieter, shorter partial a fifth above the ring.
                s::Add(b, rate, Note(Wave::Sine, at, 0.1f, 1.5f * hz, 0.15f, Env(0.001f, 0.03f)));
            }
            return b;
        }
        case GameSound::PlayerHurt:
            b = Voice(rate, Glide(Wave::Saw, 0.0f, 0.22f, 210.0f, 150.0f, 0.9f, Env(0.008f, 0.09f)), 750.0f, 1150.0f);
            s::Add(b, rate, Glide(Wave::Sine, 0.0f, 0.08f, 180.0f, 90.0f, 0.6f, Env(0.001f, 0.025f)));
            return b;
        case GameSound::PlayerDeath: {
            // The groan slides from 220 to 95 Hz until 0.9, and the fall to the ground at 0.7
            // overlaps its end. Vibrato has to be set before Voice renders the tone.
            Tone groan = Glide(Wave::Saw, 0.0f, 0.9f, 220.0f, 95.0f, 0.9f, Env(0.02f, 0.35f, 0.2f, 0.1f));
            groan.vibratoRate = 5.0f;
            groan.vibratoDepth = 0.03f;
            b = Voice(rate, groan, 650.0f, 1000.0f);
            s::Add(b, rate, Glide(Wave::Sine, 0.7f, 0.35f, 100.0f, 50.0f, 0.9f, Env(0.001f, 0.08f)));
            s::Add(b, rate, Hiss(0.7f, 0.35f, 0.5f, Env(0.001f, 0.06f), FilterKind::LowPass, 700.0f, 250.0f), rng);
            return b;
        }
        case GameSound::BattleWon:
            // Rises a fifth, from C5 to G5, where the soldier's call rises a fourth, and holds the
            // second note longer.
            return Call(rate, {kC5, 0.0f, 0.22f, Env(0.015f, 0.15f, 0.06f, 0.04f)},
                        {kG5, 0.25f, 0.7f, Env(0.02f, 0.3f, 0.2f, 0.1f)}, 0.006f, 2400.0f);
        case GameSound::FlagCapture: {
            // A drum roll that quickens while the flag comes down.
            float at = 0.0f, gap = 0.11f;
            // The time limit ends the roll, not the count: the gaps shrink from 0.11 to 0.04 and
            // the twentieth stroke falls at about 1.08, the next would come after 1.1. Loudness
            // climbs with time from 0.35 to about 0.79.
            for (int i = 0; i < 24 && at < 1.1f; ++i) {
                const float loud = 0.35f + 0.45f * at / 1.1f;
                s::Add(b, rate,
                       Hiss(at, 0.09f, loud, Env(0.001f, 0.025f, 0.0f, 0.02f), FilterKind::BandPass, 1900.0f, 1500.0f,
                            0.8f),
                       rng);
                s::Add(b, rate, Glide(Wave::Sine, at, 0.06f, 190.0f, 150.0f, 0.4f * loud, Env(0.001f, 0.02f)));
                at += gap;
                // The floor is what lets the roll reach its end. Gaps shrinking by a tenth without
                // limit add up to less than 0.11 / (1 - 0.9) = 1.1, so only the count would stop
                // the loop, with the last strokes crowded together.
                gap = std::max(0.04f, gap * 0.9f);
            }
            return b;
        }
        case GameSound::LevelWon: {
            Tone held = Note(Wave::Saw, 0.48f, 1.7f, kC6, 0.45f, Env(0.02f, 0.6f, 0.5f, 0.25f));
            held.vibratoRate = 5.5f;
            held.vibratoDepth = 0.007f;
            // Copied only after the vibrato is set, so that the three notes of the final chord
            // share timing, envelope and vibrato and differ just in pitch and gain.
            Tone third = held, fifth = held;
            third.from = third.to = kE5;
            third.gain = 0.25f;
            fifth.from = fifth.to = kG5;
            fifth.gain = 0.25f;
            b = Brass(rate,
                      {Note(Wave::Saw, 0.0f, 0.15f, kC5, 0.45f, Env(0.01f, 0.1f, 0.05f, 0.03f)),
                       Note(Wave::Saw, 0.15f, 0.15f, kE5, 0.45f, Env(0.01f, 0.1f, 0.05f, 0.03f)),
                       Note(Wave::Saw, 0.3f, 0.16f, kG5, 0.45f, Env(0.01f, 0.1f, 0.05f, 0.03f)), held, third, fifth},
                      2800.0f);
            // Added after Brass has filtered its notes; inside it, the 2800 Hz low-pass would
            // swallow this shimmer above 6000 Hz.
            s::Add(b, rate,
                   Hiss(0.48f, 1.6f, 0.18f, Env(0.002f, 0.5f, 0.0f, 0.2f), FilterKind::HighPass, 6000.0f, 6000.0f),
                   rng);
            return b;
        }
    }
    // Reached only by a value outside the enumerators handled above, which gives an empty buffer.
    // With no default in the switch, a compiler can warn when a new sound has no case.
    return b;
}

// How each sound takes its place in a busy mix: loudness, priority (the player's own doings and the
// level's turns first, explosions over shots), voices at once and pitch spread.
engine::SoundSettings SettingsOf(GameSound sound) {
    // Jitter comes before `positional` here so that the latter can be left out; SoundSettings has
    // them the other way round.
    auto make = [](float gain, int priority, int instances, float jitter, bool positional = true) {
        return engine::SoundSettings{gain, priority, instances, positional, jitter};
    };
    switch (sound) {
        case GameSound::RifleShot:
            return make(0.5f, 40, 4, 0.07f);
        case GameSound::MachineGunShot:
            return make(0.45f, 40, 4, 0.05f);
        case GameSound::GrenadeThrow:
            return make(0.45f, 45, 3, 0.08f);
        case GameSound::MortarLaunch:
            return make(0.65f, 60, 3, 0.05f);
        case GameSound::GrenadeBurst:
            return make(0.8f, 70, 4, 0.06f);
        case GameSound::ShellBurst:
            return make(0.9f, 75, 4, 0.05f);
        case GameSound::SoldierDown:
            return make(0.5f, 50, 3, 0.1f);
        case GameSound::TokenPickup:
            return make(0.75f, 80, 2, 0.03f);
        case GameSound::TokenPaid:
            // Paid where the player stands, whichever slot the token flies to: heard whole.
            return make(0.9f, 80, 2, 0.02f, false);
        case GameSound::BuildingUnlocked:
            return make(0.7f, 90, 1, 0.0f);
        case GameSound::SoldierReady:
            return make(0.55f, 85, 2, 0.0f);
        case GameSound::WeaponBoxReady:
            return make(0.6f, 85, 2, 0.03f);
        case GameSound::WoundedPickedUp:
            return make(0.9f, 85, 2, 0.04f);
        case GameSound::SoldierHealed:
            return make(0.6f, 85, 2, 0.0f);
        case GameSound::SupplyDropLanded:
            return make(0.8f, 80, 1, 0.0f);
        case GameSound::SupplyDropOpened:
            return make(0.6f, 85, 1, 0.0f);
        case GameSound::PlayerHurt:
            return make(0.7f, 95, 1, 0.08f);
        case GameSound::PlayerDeath:
            return make(0.8f, 100, 1, 0.0f);
        case GameSound::BattleWon:
            return make(0.85f, 95, 1, 0.0f, false);
        case GameSound::FlagCapture:
            // The player's own act at the far end of the field: heard whole, not from the flag.
            return make(0.95f, 90, 1, 0.0f, false);
        case GameSound::LevelWon:
            return make(1.0f, 100, 1, 0.0f, false);
    }
    return {};
}

}  // namespace

// A new sound falls to the default and so counts as a player's cue through IsPlayersCue, unless it
// is listed here or excepted there.
bool IsBattleBed(GameSound sound) {
    switch (sound) {
        case GameSound::RifleShot:
        case GameSound::MachineGunShot:
        case GameSound::GrenadeThrow:
        case GameSound::MortarLaunch:
        case GameSound::GrenadeBurst:
        case GameSound::ShellBurst:
        case GameSound::SoldierDown:
            return true;
        default:
            return false;
    }
}

// The landing of a supply drop is neither bed nor cue, so it carries neither flag.
bool IsPlayersCue(GameSound sound) { return sound != GameSound::SupplyDropLanded && !IsBattleBed(sound); }

engine::SoundClip MakeSound(GameSound sound, int sampleRate) {
    // Each sound's noise has its own fixed seed, so the bank is the same on every run and machine.
    engine::Pcg32 rng(0x5eed0000ULL + static_cast<std::uint64_t>(sound));
    engine::SoundClip clip;
    // A zero or negative rate falls back to 48000, so the synthesis never works with a useless
    // one.
    clip.samples = Synthesise(sound, sampleRate > 0 ? sampleRate : 48000, rng);
    // Every clip is brought to the same level, so the gains in Synthesise only balance layers
    // within one sound; loudness between sounds comes from SettingsOf.
    engine::synth::Normalize(clip.samples, 0.9f);
    clip.settings = SettingsOf(sound);
    // The flags are set after the settings, since that assignment replaces the whole struct.
    clip.settings.bed = IsBattleBed(sound);
    clip.settings.cue = IsPlayersCue(sound);
    return clip;
}

}  // namespace outpost::models
