// The music bank: each piece made alike on every run, within full scale, and the loops running
// from their end into their start without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_music.h"
#include "models/music_bank.h"

namespace outpost {
namespace {

TEST(MusicBank, EveryPieceIsMadeAlikeEachTimeAndLoopsWithoutASeam) {
    for (std::size_t i = 0; i < kGameMusicCount; ++i) {
        const auto music = static_cast<GameMusic>(i);
        SCOPED_TRACE(i);
        const std::vector<float> piece = models::MakeMusic(music, 48000);
        ASSERT_GT(piece.size(), 48000u);
        float peak = 0.0f;
        for (float x : piece) peak = std::max(peak, std::fabs(x));
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_EQ(piece, models::MakeMusic(music, 48000));
        if (IsLoop(music)) {
            // The end runs into the start: no step there bigger than the piece's own steps.
            float steepest = 0.0f;
            for (std::size_t k = 1; k < piece.size(); ++k)
                steepest = std::max(steepest, std::fabs(piece[k] - piece[k - 1]));
            EXPECT_LE(std::fabs(piece.front() - piece.back()), steepest);
        }
    }
}

}  // namespace
}  // namespace outpost

namespace outpost {
namespace {

// Made a few notes at a time, as the sound start spreads it over frames, a piece is the very
// piece made at once, however few notes each step plays.
TEST(MusicBank, APieceMadeAFewNotesAtATimeIsThePieceMadeAtOnce) {
    for (std::size_t i = 0; i < kGameMusicCount; ++i) {
        const auto music = static_cast<GameMusic>(i);
        const std::vector<float> whole = models::MakeMusic(music, 48000);
        for (std::size_t notes : {1u, 7u, 100000u}) {
            SCOPED_TRACE(testing::Message() << "piece " << i << ", " << notes << " notes a step");
            models::MusicInProgress piece(music, 48000);
            std::size_t steps = 1;
            while (!piece.Continue(notes)) ++steps;
            if (notes == 1) {
                EXPECT_GT(steps, 10u) << "a piece has more than a handful of notes";
            }
            EXPECT_EQ(piece.Take(), whole);
            EXPECT_TRUE(piece.Take().empty()) << "taken once";
        }
    }
    // Taken before every note was played: the rest is played then.
    models::MusicInProgress early(GameMusic::Battle, 48000);
    early.Continue(3);
    EXPECT_EQ(early.Take(), models::MakeMusic(GameMusic::Battle, 48000));
}

}  // namespace
}  // namespace outpost
