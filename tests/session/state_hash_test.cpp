// The run's state hash is what a record checks its replay against: it must hold the game and
// nothing of the screen it was shown on, or a phone's record parts on a desktop whenever it ends
// while an edge arrow stands where only the phone's screen puts it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/storage.h"
#include "support/shipped_game.h"

namespace outpost {
namespace {

struct ScreenSize {
    int width;
    int height;
};

// The hash every quarter second of an autoplay run of `seed`, shown on a screen of `size`.
std::vector<std::uint64_t> HashesOn(ScreenSize size, std::uint64_t seed, double seconds) {
    engine::Screen::SetSize(size.width, size.height);
    testing::ShippedGame game(seed, "outpost-state-hash");
    std::vector<std::uint64_t> hashes;
    if (!game.session) return hashes;
    game.session->SetAutoPlay();
    for (double t = 0.0; t < seconds; t += 0.25) {
        game.session->StepSeconds(0.25);
        hashes.push_back(game.session->StateHashNow());
    }
    return hashes;
}

TEST(StateHash, IsTheSameOnEveryScreenAtEveryMoment) {
    // The screen's size is the process's: the tests after this one get the usual one back, however
    // this one ends.
    struct UsualScreenAfter {
        ~UsualScreenAfter() { engine::Screen::SetSize(720, 1280); }
    } usualScreenAfter;
    // Seed 2 plays a wounded soldier's and the flag's arrows at the screen's edges in its first
    // two and a half minutes; the phone is the test page's, upright and on its side.
    constexpr std::uint64_t kSeed = 2;
    constexpr double kSeconds = 150.0;
    const std::vector<std::uint64_t> reference = HashesOn({720, 1280}, kSeed, kSeconds);
    ASSERT_FALSE(reference.empty());
    for (const ScreenSize size : {ScreenSize{780, 1688}, ScreenSize{1688, 780}, ScreenSize{1280, 720}}) {
        const std::vector<std::uint64_t> hashes = HashesOn(size, kSeed, kSeconds);
        ASSERT_EQ(hashes.size(), reference.size());
        for (std::size_t i = 0; i < hashes.size(); ++i)
            ASSERT_EQ(hashes[i], reference[i]) << "on a " << size.width << " x " << size.height
                                               << " screen the state parts at " << 0.25 * (i + 1) << " s";
    }
    engine::Screen::SetSize(720, 1280);
}

}  // namespace
}  // namespace outpost
