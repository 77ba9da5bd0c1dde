#pragma once
// game.json's optional "pace": the first-win time a level should take, which the balance report
// holds each level to.
//   "pace": { "minSeconds": 120, "maxSeconds": 480 }
#include "content/game_content.h"
#include "content/json_reader.h"

namespace outpost::content {

// Reads the entry when it is there (an absent one keeps the defaults, 2 to 8 minutes).
void ReadPace(ObjectReader r, PaceContent& pace);

}  // namespace outpost::content
