// The music cues: the battle loop only while enemies stand and the player is in play, the base
// loop otherwise.
#include <gtest/gtest.h>

#include "core/game_music.h"
#include "session/music_cues.h"

namespace outpost {
namespace {

TEST(MusicCues, TheBattleLoopPlaysOnlyWhileEnemiesStandAndThePlayerIsInPlay) {
    struct Case {
        bool battle, inPlay;
        int enemies;
        GameMusic loop;
    };
    const Case cases[] = {
        {true, true, 12, GameMusic::Battle},
        {true, false, 12, GameMusic::Base},   // the level's intro, the capture
        {false, false, 12, GameMusic::Base},  // the player fell
        {true, true, 0, GameMusic::Base},     // the last enemy is down
    };
    for (const Case& c : cases) EXPECT_EQ(session::MusicCues::LoopFor(c.battle, c.inPlay, c.enemies), c.loop);
}

}  // namespace
}  // namespace outpost
