// Run records and their replays: the record's bytes, the strict reader, and a replay that reaches
// the state its run reached, minute by minute, whatever the frames' lengths were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "session/frame_profile.h"
#include "session/game_session.h"
#include "session/replay.h"
#include "support/test_data_dir.h"
#include "support/case_printing.h"
#include "scene/game_registry.h"

namespace outpost::session {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds the smallest record that passes each check of the reader, so that a test which damages
// one field meets that fault and no other. The fields hold different values, so two of them
// swapped by the writer or reader would show.
Replay Sample() {
    Replay r;
    // Eight different bytes: a wrong byte order or a lost half cannot read back as the same seed.
    r.seed = 0x0123456789abcdefULL;
    r.contentDigest = 42;
    r.startLevel = 3;
    // The second frame has axes of both signs, two different key masks and its flag set; the first
    // keeps masks and flag at zero, which the damaged cases below rely on.
    r.frames = {{1.0f / 60.0f, 0.0f, 1.0f, 0, 0, false}, {0.02f, -0.5f, 0.25f, 0b110, 0b010, true}};
    // Two minutes and a bit of the longest frames, for the two minute hashes.
    r.frames.resize(2 + 362, ReplayFrame{kMaxReplayFrameSeconds, 0.0f, 0.0f, 0, 0, false});
    // One hash for each full minute the frames last. A count that did not fit their length would
    // be refused, so change this together with the resize above.
    r.minuteHashes = {7, 8};
    r.finalHash = 99;
    return r;
}

TEST(ReplayFile, RoundTripsEveryField) {
    const Replay r = Sample();
    std::string error;
    const auto back = DecodeReplay(EncodeReplay(r), &error);
    // Stops here on failure, since the next line dereferences the result.
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
}

OUTPOST_PRINT_CASES_BY_NAME()

struct BadRecord {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* why;  // part of the reason
};

// The terms are the magic, the version, the seed, the content digest and the start level, 32 bytes
// together. The start level's top byte is therefore at kHeader - 1.
constexpr std::size_t kHeader = 8 + 4 + 8 + 8 + 4;  // up to the frame count
// The frame count takes 8 bytes, so the first frame begins at byte 40.
constexpr std::size_t kFirstFrame = kHeader + 8;
// Length, two axes, two key masks and a flag byte: 17 bytes. The axes begin at offset 4, the masks
// at 12 and the flag at 16.
constexpr std::size_t kFrameBytes = 4 + 4 + 4 + 2 + 2 + 1;
// Follows the sample's size: 364 frames of 17 bytes after byte 40 put the hash count at 6228.
const std::size_t kHashCount = kFirstFrame + Sample().frames.size() * kFrameBytes;

class BadReplayFile : public ::testing::TestWithParam<BadRecord> {};

// Each case damages a fresh encoding, then must be refused for its own reason; checking the
// message keeps a case from passing because some other check caught it first.
TEST_P(BadReplayFile, IsRefusedWithItsReason) {
    Bytes b = EncodeReplay(Sample());
    GetParam().damage(b);
    std::string error;
    EXPECT_FALSE(DecodeReplay(b, &error));
    EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadReplayFile,
    ::testing::Values(
        BadRecord{"Empty", [](Bytes& b) { b.clear(); }, "does not begin with OUTPOSTR"},
        BadRecord{"ASaveFileInstead", [](Bytes& b) { b = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}; },
                  "does not begin with OUTPOSTR"},
        BadRecord{"OtherVersion", [](Bytes& b) { b[8] = 2; }, "record version 2"},
        BadRecord{"CutInTheHeader", [](Bytes& b) { b.resize(20); }, "ends inside its header"},
        BadRecord{"NegativeStartLevel", [](Bytes& b) { b[kHeader - 1] = 0x80; }, "start level is negative"},
        BadRecord{"MoreFramesThanItHolds", [](Bytes& b) { std::memset(&b[kHeader], 0xFF, 8); }, "holds fewer"},
        BadRecord{"NegativeFrameLength", [](Bytes& b) { b[kFirstFrame + 3] |= 0x80; }, "length"},
        // A frame the engine would never take: a minute-long frame would keep a replay busy for
        // nothing (the world steps at most a third of a second of it).
        BadRecord{"FrameLongerThanTheEngineTakes",
                  [](Bytes& b) {
                      const float minute = 60.0f;
                      std::memcpy(&b[kFirstFrame], &minute, 4);
                  },
                  "the longest frame the game takes"},
        BadRecord{"JustPastTheLongestFrame",
                  [](Bytes& b) {
                      // The very next float above the limit. The sample's long frames sit exactly
                      // on the limit and are accepted, so the two together pin the boundary.
                      const float past = std::nextafter(kMaxReplayFrameSeconds, 1.0f);
                      std::memcpy(&b[kFirstFrame], &past, 4);
                  },
                  "the longest frame the game takes"},
        // More minute hashes than its frames have minutes: the sizes do not fit the frame count.
        BadRecord{"MinuteHashesPastItsFrames",
                  [](Bytes& b) {
                      // Raises the low byte of the count from 2 to 3.
                      b[kHashCount] = 3;
                      // Puts a third, zero hash in front of the 8-byte final hash. The byte count
                      // then agrees with the hash count, leaving only the comparison with the
                      // frames' 120 seconds to refuse it.
                      b.insert(b.end() - 8, 8, 0);
                  },
                  "3 minute hashes, but its frames last 120 s"},
        BadRecord{"AxisPastOne",
                  [](Bytes& b) {
                      const float two = 2.0f;
                      std::memcpy(&b[kFirstFrame + 4], &two, 4);
                  },
                  "axes are outside -1..1"},
        BadRecord{"UnknownKey", [](Bytes& b) { b[kFirstFrame + 12] |= 0x01; },
                  "keys the game does not have"},  // KeyCode::None
        BadRecord{"UnknownFlag", [](Bytes& b) { b[kFirstFrame + 16] = 2; }, "flags"},
        BadRecord{"CutBeforeItsEnd", [](Bytes& b) { b.pop_back(); }, "before its final hash"},
        BadRecord{"TrailingByte", [](Bytes& b) { b.push_back(0); }, "goes on after its final hash"}),
    [](const ::testing::TestParamInfo<BadRecord>& i) { return std::string(i.param.name); });

// ---- Playing a record back ---------------------------------------------------------------------

class ReplaySession : public ::testing::Test {
  protected:
    outpost::testing::TestDataDir data{"outpost-replay"};

    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<GameSession> Session(std::uint64_t seed) {
        SessionOptions o;
        o.seed = seed;
        o.dataDir = data.path().string();
        std::vector<content::ContentError> errors;
        auto s = GameSession::Create(o, scene::GameRows(), errors);
        EXPECT_TRUE(s) << (errors.empty() ? "" : errors[0].ToString());
        return s;
    }

    // The test player over a jittered, hitching frame profile, recorded.
    Replay Record(double seconds) {
        // Recording must start before the first step, so the player and the profile are set up
        // first. The replaying tests set no profile: the lengths come from the record's frames.
        auto s = Session(11);
        s->SetAutoPlay();
        FrameProfile p;
        p.fps = 45;
        p.jitter = 0.5;
        p.hitch = 0.25;
        s->SetFrameProfile(p);
        EXPECT_TRUE(s->StartRecording());
        s->StepSeconds(seconds);
        return *s->FinishRecording();
    }
};

TEST_F(ReplaySession, AJitteredAutoplayRunReplaysToItsStateEveryMinute) {
    const Replay record = Record(130.0);
    // 130 seconds pass the marks at 60 and 120, hence two hashes.
    ASSERT_EQ(record.minuteHashes.size(), 2u);
    auto replay = Session(record.seed);
    std::vector<std::uint64_t> heard;
    const auto outcome = replay->PlayReplay(record, [&](int, double, std::uint64_t h) { heard.push_back(h); });
    ASSERT_TRUE(outcome.started);
    // Zero means that no minute parted; minutes count from one.
    EXPECT_EQ(outcome.firstPartedMinute, 0);
    EXPECT_EQ(outcome.finalHash, record.finalHash);
    EXPECT_EQ(heard, record.minuteHashes);
}

TEST_F(ReplaySession, OtherInputIsFoundFromTheMinuteItChangedIn) {
    Replay record = Record(130.0);
    // The joystick held to one side for five seconds in the second minute.
    double t = 0.0;
    for (ReplayFrame& f : record.frames) {
        // Added before the test, so t is the time at the frame's end.
        t += f.seconds;
        if (t > 80.0 && t < 85.0) f.horizontal = 1.0f;
    }
    auto replay = Session(record.seed);
    const auto outcome = replay->PlayReplay(record);
    // The hash at 60 seconds still agrees, and the one at 120 is the first taken after the changed
    // input.
    EXPECT_EQ(outcome.firstPartedMinute, 2);
    EXPECT_NE(outcome.finalHash, record.finalHash);
}

TEST_F(ReplaySession, ARestartFromThePausePanelIsReplayedInItsFrame) {
    auto s = Session(5);
    s->SetAutoPlay();
    ASSERT_TRUE(s->StartRecording());
    s->StepSeconds(20.0);
    // Called between two steps, so the record carries it as a mark on the next frame.
    s->RestartLevel();
    s->StepSeconds(10.0);
    const Replay record = *s->FinishRecording();
    ASSERT_EQ(
        std::count_if(record.frames.begin(), record.frames.end(), [](const ReplayFrame& f) { return f.restartBefore; }),
        1);
    auto replay = Session(record.seed);
    EXPECT_EQ(replay->PlayReplay(record).finalHash, record.finalHash);
}

TEST_F(ReplaySession, RecordingStartsOnlyBeforeTheFirstFrame) {
    auto s = Session(5);
    s->StepSeconds(0.1);
    EXPECT_FALSE(s->StartRecording());
    // With no recording begun there is nothing to hand back, so the result is empty.
    EXPECT_FALSE(s->FinishRecording());
}

}  // namespace
}  // namespace outpost::session
