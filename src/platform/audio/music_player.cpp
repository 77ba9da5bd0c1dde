/*
 * Mixes mono music into a stereo bus one sample at a time. PlayLoop and PlaySting only set up
 * decks; Render moves the fade and duck levels and pulls samples through Next, which looks up a
 * deck's piece by id. Decks hold no samples of their own, so SetPiece clears the ones using a
 * piece before it replaces it.
 */
#include "platform/audio/music_player.h"

#include <algorithm>

namespace engine {

MusicPlayer::MusicPlayer(int sampleRate, const MusicSettings& settings) : settings_(settings) {
    const float rate = static_cast<float>(sampleRate > 0 ? sampleRate : 48000);
    // Both steps are per sample for a full move between 0 and 1: 2.5 s at 48000 Hz gives 1/120000.
    fadeStep_ = 1.0f / (std::max(0.01f, settings_.crossfadeSeconds) * rate);
    duckStep_ = 1.0f / (std::max(0.01f, settings_.duckSeconds) * rate);
}

bool MusicPlayer::SetPiece(MusicId id, std::vector<float> samples, bool loop) {
    if (id >= kMaxMusicIds) return false;
    // A deck playing the old samples would read freed memory.
    for (Deck& d : decks_)
        if (d.id == id) d = Deck{};
    if (sting_.id == id) sting_ = Deck{};
    // Forgotten here so that a later PlayLoop of the same id starts the new samples instead of
    // returning early.
    if (current_ == id) current_ = kNoMusic;
    pieces_[id] = Piece{std::move(samples), loop};
    return true;
}

void MusicPlayer::PlayLoop(MusicId id) {
    if (id != kNoMusic && !has(id)) id = kNoMusic;
    if (id == current_) return;
    current_ = id;
    // Both targets drop first and one is raised below, so at most one deck is fading in.
    for (Deck& d : decks_) d.target = 0.0f;
    if (id == kNoMusic) return;
    // The deck that holds it already (fading out) comes back from where it is; otherwise the
    // quieter deck takes the new loop from its start.
    Deck* deck = decks_[0].id == id ? &decks_[0] : decks_[1].id == id ? &decks_[1] : nullptr;
    if (!deck) {
        deck = decks_[0].level <= decks_[1].level ? &decks_[0] : &decks_[1];
        *deck = Deck{id, 0, 0.0f, 0.0f};
    }
    deck->target = 1.0f;
}

void MusicPlayer::PlaySting(MusicId id) {
    if (!has(id)) return;
    sting_ = Deck{id, 0, 1.0f, 1.0f};
}

// Needs a deck whose piece has samples, since wrapping to 0 reads the first one. PlayLoop and
// PlaySting check has() before they fill a deck.
float MusicPlayer::Next(Deck& deck) {
    const Piece& piece = pieces_[deck.id];
    if (deck.position >= piece.samples.size()) {
        if (!piece.loop) {
            deck = Deck{};
            return 0.0f;
        }
        deck.position = 0;
    }
    return piece.samples[deck.position++];
}

void MusicPlayer::Render(float* left, float* right, int frames, float gain) {
    for (int i = 0; i < frames; ++i) {
        const float duckTarget = stingPlaying() ? settings_.stingDuck : 1.0f;
        duck_ = duck_ < duckTarget ? std::min(duckTarget, duck_ + duckStep_) : std::max(duckTarget, duck_ - duckStep_);
        float x = 0.0f;
        for (Deck& d : decks_) {
            if (d.id == kNoMusic) continue;
            d.level =
                d.level < d.target ? std::min(d.target, d.level + fadeStep_) : std::max(d.target, d.level - fadeStep_);
            if (d.level <= 0.0f && d.target <= 0.0f) {
                d = Deck{};
                continue;
            }
            // Equal-power: the sum of both decks' power holds through the crossfade.
            const float shaped = d.level * (2.0f - d.level);
            x += Next(d) * shaped;
        }
        x *= duck_;
        // Added after the duck is applied, so the sting itself is not turned down.
        if (sting_.id != kNoMusic) x += Next(sting_);
        left[i] += x * gain;
        right[i] += x * gain;
    }
}

}  // namespace engine
