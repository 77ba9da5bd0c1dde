#include "models/music_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "platform/audio/synth.h"
#include "platform/maths/portable_math.h"
#include "platform/random.h"

namespace outpost::models {

namespace {

constexpr float kTwoPi = 6.28318531f;

// sin(2 pi phase) for a phase of 0 or more, from a table: the pieces take millions of samples, and
// a page waits for them before its first frame.
constexpr int kSineSize = 4096;
const std::array<float, kSineSize + 1> kSineTable = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i)
        t[static_cast<std::size_t>(i)] = engine::maths::Sin(kTwoPi * static_cast<float>(i) / kSineSize);
    return t;
}();
inline float Sine(float phase) {
    const float x = (phase - static_cast<float>(static_cast<int>(phase))) * kSineSize;
    const auto i = static_cast<std::size_t>(x);
    return kSineTable[i] + (kSineTable[i + 1] - kSineTable[i]) * (x - static_cast<float>(i));
}

// Hz of a MIDI note number (69 is A4 = 440 Hz).
float Hz(int note) { return 440.0f * engine::maths::Pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

enum class Timbre { Pad, Pluck, Bass, Lead };

// A piece written on a grid of beats; notes that run past the loop's end wrap into its start.
class Score {
  public:
    Score(int rate, float bpm, int beats, bool loop)
        : rate_(rate),
          beat_(60.0f / bpm),
          length_(static_cast<std::size_t>(beats * 60.0f / bpm * static_cast<float>(rate))),
          loop_(loop),
          out_(length_ + static_cast<std::size_t>(3 * rate), 0.0f) {}

    float beat() const { return beat_; }

    // The piece is written first and played into samples afterwards, a few notes at a time when
    // the caller wants it spread out; either way the same notes are added in the same order.
    // One note: `start` and `beats` on the grid, `note` a MIDI number.
    void Note(float start, float beats, int note, float gain, Timbre timbre) {
        written_.push_back({Part::Note, start, beats, note, gain, timbre, 0.0f, {}});
    }
    void Chord(float start, float beats, std::initializer_list<int> notes, float gain, Timbre timbre) {
        for (int n : notes) Note(start, beats, n, gain, timbre);
    }
    void Kick(float start, float gain) {
        written_.push_back({Part::Kick, start, 0.0f, 0, gain, Timbre::Pad, 0.0f, {}});
    }
    void Noise(float start, float seconds, float gain, engine::synth::FilterKind filter, float corner) {
        written_.push_back({Part::Noise, start, seconds, 0, gain, Timbre::Pad, corner, filter});
    }

    // Plays up to `count` more of the written parts into the samples; true once all are played.
    bool Play(std::size_t count) {
        for (; played_ < written_.size() && count > 0; ++played_, --count) {
            const Written& w = written_[played_];
            switch (w.part) {
                case Part::Note:
                    PlayNote(w.start, w.length, w.note, w.gain, w.timbre);
                    break;
                case Part::Kick:
                    PlayKick(w.start, w.gain);
                    break;
                case Part::Noise:
                    PlayNoise(w.start, w.length, w.gain, w.filter, w.corner);
                    break;
            }
        }
        return played_ == written_.size();
    }

  private:
    void PlayNote(float start, float beats, int note, float gain, Timbre timbre) {
        const float hz = Hz(note);
        const auto first = static_cast<std::size_t>(start * beat_ * static_cast<float>(rate_));
        const float seconds = beats * beat_;
        const float rate = static_cast<float>(rate_);
        float attack = 0.005f, decay = 0.4f, release = 0.08f;
        switch (timbre) {
            case Timbre::Pad:
                attack = 0.35f, decay = 4.0f, release = 0.6f;
                break;
            case Timbre::Pluck:
                attack = 0.003f, decay = 0.18f, release = 0.05f;
                break;
            case Timbre::Bass:
                attack = 0.008f, decay = 0.5f, release = 0.05f;
                break;
            case Timbre::Lead:
                attack = 0.02f, decay = 1.2f, release = 0.12f;
                break;
        }
        const auto n = static_cast<std::size_t>((seconds + release) * rate);
        const float fall = engine::maths::Exp(-1.0f / (decay * rate));
        float level = 1.0f, phase = 0.0f;
        const float step = hz / rate;
        // A touch of the octave over a pad and a fifth over the lead: fuller than one wave.
        for (std::size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / rate;
            float env = t < attack ? t / attack : (level *= fall);
            if (t > seconds) env *= std::max(0.0f, 1.0f - (t - seconds) / release);
            float x = 0.0f;
            switch (timbre) {
                case Timbre::Pad:
                    x = 0.7f * Sine(phase) + 0.3f * Triangle(2.0f * phase);
                    break;
                case Timbre::Pluck:
                    x = Triangle(phase) * (0.6f + 0.4f * level);
                    break;
                case Timbre::Bass:
                    x = Sine(phase) + 0.25f * Sine(2.0f * phase);
                    break;
                case Timbre::Lead:
                    x = 0.6f * Triangle(phase) + 0.25f * Square(phase) * level;
                    break;
            }
            Put(first + i, gain * env * x);
            phase += step;
            phase -= std::floor(phase);
        }
    }
    // A soft drum: a falling sine for the kick, noise for the snare and the hat.
    void PlayKick(float start, float gain) {
        const auto first = static_cast<std::size_t>(start * beat_ * static_cast<float>(rate_));
        const float rate = static_cast<float>(rate_);
        float phase = 0.0f, sweep = 1.0f, level = gain;
        const float sweepFall = engine::maths::Exp(-1.0f / (0.03f * rate)),
                    levelFall = engine::maths::Exp(-1.0f / (0.09f * rate));
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.25f * rate); ++i) {
            phase += (45.0f + 85.0f * sweep) / rate;
            Put(first + i, level * Sine(phase));
            sweep *= sweepFall;
            level *= levelFall;
        }
    }
    void PlayNoise(float start, float seconds, float gain, engine::synth::FilterKind filter, float corner) {
        engine::synth::Noise hit;
        hit.start = 0.0f;
        hit.length = seconds;
        hit.gain = gain;
        hit.envelope.attack = 0.001f;
        hit.envelope.decay = seconds * 0.35f;
        hit.envelope.release = 0.01f;
        hit.filter = filter;
        hit.from = hit.to = corner;
        std::vector<float> buffer;
        engine::synth::Add(buffer, rate_, hit, noise_);
        const auto first = static_cast<std::size_t>(start * beat_ * static_cast<float>(rate_));
        for (std::size_t i = 0; i < buffer.size(); ++i) Put(first + i, buffer[i]);
    }

  public:
    // The piece, every part played: a loop folds what rang past its end back into its start.
    std::vector<float> Finish(float peak) {
        Play(written_.size());
        if (loop_) {
            for (std::size_t i = length_; i < out_.size(); ++i) out_[i - length_] += out_[i];
            out_.resize(length_);
        } else {
            while (!out_.empty() && std::fabs(out_.back()) < 1e-5f) out_.pop_back();
        }
        engine::synth::Normalize(out_, peak);
        return std::move(out_);
    }

  private:
    enum class Part { Note, Kick, Noise };
    struct Written {
        Part part;
        float start, length;  // [beats] for a note, [seconds] for a noise
        int note;
        float gain;
        Timbre timbre;
        float corner;
        engine::synth::FilterKind filter;
    };

    static float Triangle(float phase) {
        phase -= std::floor(phase);
        return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    }
    static float Square(float phase) { return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f; }
    void Put(std::size_t i, float x) {
        if (i < out_.size()) out_[i] += x;
    }

    int rate_;
    float beat_;
    std::size_t length_;
    bool loop_;
    std::vector<float> out_;
    std::vector<Written> written_;
    std::size_t played_ = 0;
    engine::Pcg32 noise_{0x6d757369ULL};  // the bank's own: the game's generators are never drawn
};

// C major, unhurried: pad chords, a walking bass and a plucked pentatonic line, 8 bars at 92.
void WriteBaseLoop(Score& s) {
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};  // C Am F G
    const int roots[4] = {36, 33, 29, 31};
    const int line[16] = {72, 76, 79, 76, 72, 69, 72, 76, 77, 72, 69, 72, 74, 79, 74, 71};
    for (int bar = 0; bar < 8; ++bar) {
        const int c = bar / 2;
        const float at = static_cast<float>(bar * 4);
        if (bar % 2 == 0) s.Chord(at, 7.5f, {chords[c][0], chords[c][1], chords[c][2]}, 0.16f, Timbre::Pad);
        s.Note(at, 1.8f, roots[c], 0.5f, Timbre::Bass);
        s.Note(at + 2.0f, 1.8f, roots[c] + 7, 0.4f, Timbre::Bass);
        for (int k = 0; k < 2; ++k) {
            const int note = line[(bar * 2 + k) % 16];
            s.Note(at + 0.5f + 2.0f * static_cast<float>(k), 0.9f, note, 0.22f, Timbre::Pluck);
            s.Note(at + 1.5f + 2.0f * static_cast<float>(k), 0.5f, note - 5, 0.12f, Timbre::Pluck);
        }
    }
}

// A minor, driving: eighth-note bass, kick on every beat, snare on two and four, a lead that
// climbs over the last bars; 8 bars at 128.
void WriteBattleLoop(Score& s) {
    using engine::synth::FilterKind;
    const int roots[4] = {33, 29, 36, 31};  // Am F C G
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
    const int lead[8] = {76, 74, 72, 71, 72, 74, 76, 79};
    for (int bar = 0; bar < 8; ++bar) {
        const int c = bar % 4;
        const float at = static_cast<float>(bar * 4);
        for (int e = 0; e < 8; ++e)
            s.Note(at + 0.5f * static_cast<float>(e), 0.42f, roots[c] + (e == 3 || e == 7 ? 12 : 0), 0.42f,
                   Timbre::Bass);
        s.Chord(at, 3.8f, {chords[c][0], chords[c][1], chords[c][2]}, 0.09f, Timbre::Pad);
        for (int b = 0; b < 4; ++b) {
            s.Kick(at + static_cast<float>(b), 0.6f);
            if (b % 2 == 1) s.Noise(at + static_cast<float>(b), 0.18f, 0.35f, FilterKind::BandPass, 1800.0f);
            s.Noise(at + static_cast<float>(b) + 0.5f, 0.05f, 0.12f, FilterKind::HighPass, 7000.0f);
        }
        s.Note(at, 1.5f, lead[bar], 0.2f, Timbre::Lead);
        s.Note(at + 2.0f, 0.9f, lead[bar] - 3, 0.16f, Timbre::Lead);
        s.Note(at + 3.0f, 0.9f, lead[bar] - 5, 0.14f, Timbre::Lead);
    }
}

// A bright rising call and a held major chord: the level is won.
void WriteWinSting(Score& s) {
    const int rise[4] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i) s.Note(0.5f * static_cast<float>(i), 0.5f, rise[i], 0.3f, Timbre::Lead);
    s.Chord(2.0f, 3.0f, {60, 64, 67, 72, 76}, 0.16f, Timbre::Lead);
    s.Note(2.0f, 3.0f, 36, 0.5f, Timbre::Bass);
    s.Kick(2.0f, 0.5f);
}

// How each piece is set: its tempo, length in beats, whether it loops, and its loudest sample.
struct Sheet {
    float bpm;
    int beats;
    bool loop;
    float peak;
    void (*write)(Score&);
};

Sheet SheetOf(GameMusic music) {
    switch (music) {
        case GameMusic::Base:
            return {92.0f, 32, true, 0.8f, WriteBaseLoop};
        case GameMusic::Battle:
            return {128.0f, 32, true, 0.8f, WriteBattleLoop};
        case GameMusic::WinSting:
            break;
    }
    return {150.0f, 8, false, 0.9f, WriteWinSting};
}

int RateOr48k(int sampleRate) { return sampleRate > 0 ? sampleRate : 48000; }

}  // namespace

struct MusicInProgress::Piece {
    Score score;
    float peak;
};

MusicInProgress::MusicInProgress(GameMusic music, int sampleRate) {
    const Sheet sheet = SheetOf(music);
    piece_.reset(new Piece{Score(RateOr48k(sampleRate), sheet.bpm, sheet.beats, sheet.loop), sheet.peak});
    sheet.write(piece_->score);
}

MusicInProgress::~MusicInProgress() = default;
MusicInProgress::MusicInProgress(MusicInProgress&&) noexcept = default;
MusicInProgress& MusicInProgress::operator=(MusicInProgress&&) noexcept = default;

bool MusicInProgress::Continue(std::size_t notes) { return !piece_ || piece_->score.Play(notes); }

std::vector<float> MusicInProgress::Take() {
    if (!piece_) return {};
    std::vector<float> samples = piece_->score.Finish(piece_->peak);
    piece_.reset();
    return samples;
}

std::vector<float> MakeMusic(GameMusic music, int sampleRate) { return MusicInProgress(music, sampleRate).Take(); }

}  // namespace outpost::models
