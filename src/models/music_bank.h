#pragma once
// The game's music, composed in code when the mix starts (nothing is read from disk): mono
// samples at the mix rate. A loop's last bar rings on into its first, so it repeats seamlessly.
#include <cstddef>
#include <memory>
#include <vector>

#include "core/game_music.h"

namespace outpost::models {

std::vector<float> MakeMusic(GameMusic music, int sampleRate);

// A piece made a few notes at a time (a note of the longest pad is a few milliseconds of work),
// so that making the music never holds one frame for long. Gives the very samples MakeMusic does.
class MusicInProgress {
  public:
    MusicInProgress(GameMusic music, int sampleRate);
    ~MusicInProgress();
    MusicInProgress(MusicInProgress&&) noexcept;
    MusicInProgress& operator=(MusicInProgress&&) noexcept;

    // Plays up to `notes` more of the piece's notes and drums; true once every one is played.
    bool Continue(std::size_t notes);
    // The finished piece (whatever Continue has not played yet is played now); empty once taken.
    std::vector<float> Take();

  private:
    struct Piece;
    std::unique_ptr<Piece> piece_;
};

}  // namespace outpost::models
