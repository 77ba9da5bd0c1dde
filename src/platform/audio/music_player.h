#pragma once
// The music under the game's sounds: loops that crossfade into one another when the game asks
// for another, and stings played once over them (the loop steps back while a sting sounds).
// Mixed by the engine's mixer into its own bus, with its own volume; nothing here draws on a
// random source, so music never changes a run.
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

using MusicId = std::uint8_t;
inline constexpr MusicId kMaxMusicIds = 8;
inline constexpr MusicId kNoMusic = 255;

struct MusicSettings {
    float crossfadeSeconds = 2.5f;  // [seconds, > 0] one loop hands over to the next over this
    float stingDuck = 0.35f;        // [0, 1] the loop's level while a sting plays
    float duckSeconds = 0.3f;       // [seconds, > 0] the loop steps back and returns over this
};

class MusicPlayer {
  public:
    explicit MusicPlayer(int sampleRate = 48000, const MusicSettings& settings = {});

    // Installs a piece (mono, [-1, 1], at the mix rate) at start: this allocates. A loop's end
    // runs on into its start. False for an id past kMaxMusicIds.
    bool SetPiece(MusicId id, std::vector<float> samples, bool loop);
    bool has(MusicId id) const { return id < kMaxMusicIds && !pieces_[id].samples.empty(); }

    // Crossfades to loop `id` (kNoMusic: fades to silence). Asking for the loop playing already
    // changes nothing, so callers may ask every frame.
    void PlayLoop(MusicId id);
    // Plays piece `id` once over the loop, which steps back while it sounds.
    void PlaySting(MusicId id);
    MusicId loop() const { return current_; }
    bool stingPlaying() const { return sting_.id != kNoMusic; }
    // Something to hear: a loop playing or fading, or a sting.
    bool active() const { return decks_[0].id != kNoMusic || decks_[1].id != kNoMusic || stingPlaying(); }

    // Adds `frames` samples of music times `gain` to both sides of the bus.
    void Render(float* left, float* right, int frames, float gain);

  private:
    struct Piece {
        std::vector<float> samples;
        bool loop = false;
    };
    struct Deck {
        MusicId id = kNoMusic;
        std::size_t position = 0;
        float level = 0.0f;   // [0, 1] where the crossfade stands
        float target = 0.0f;  // where it goes
    };
    float Next(Deck& deck);

    std::array<Piece, kMaxMusicIds> pieces_{};
    std::array<Deck, 2> decks_{};  // the loop coming in and the one going out
    Deck sting_{};
    MusicId current_ = kNoMusic;
    float fadeStep_ = 1.0f;  // per sample
    float duckStep_ = 1.0f;
    float duck_ = 1.0f;
    MusicSettings settings_;
};

}  // namespace engine
