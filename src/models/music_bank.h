#pragma once
// The game's music, composed in code when the mix starts (nothing is read from disk): mono
// samples at the mix rate. A loop's last bar rings on into its first, so it repeats seamlessly.
#include <vector>

#include "core/game_music.h"

namespace outpost::models {

std::vector<float> MakeMusic(GameMusic music, int sampleRate);

}  // namespace outpost::models
