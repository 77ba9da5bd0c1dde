#pragma once
// A run's record (--record FILE) and its replay (--replay FILE): the seed, a digest of the
// content it was played with, the level it started at, and for each frame its length, the input
// the game read in it and whether the level was restarted from the pause panel before it; with
// the state hash at every whole minute of game time and at the end, so a replay shows whether,
// and from which minute on, it went another way.
//
// The file is little-endian binary:
//   "OUTPOSTR" | version u32 (1) | seed u64 | content digest u64 | start level i32 |
//   frame count u64 | frames: length f32, horizontal f32, vertical f32, held u16, down u16,
//   flags u8 (bit 0: restart before the frame) | minute hash count u32 | hashes u64 | final hash u64
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/input.h"

namespace outpost::session {

struct ReplayFrame {
    float seconds = 0.0f;  // what the world was stepped by
    float horizontal = 0.0f;
    float vertical = 0.0f;
    std::uint16_t held = 0;  // InputState::held, bit per KeyCode
    std::uint16_t down = 0;  // InputState::down
    bool restartBefore = false;
    bool operator==(const ReplayFrame&) const = default;
};

struct Replay {
    std::uint64_t seed = 0;
    std::uint64_t contentDigest = 0;
    std::int32_t startLevel = 0;
    std::vector<ReplayFrame> frames;
    std::vector<std::uint64_t> minuteHashes;  // the state hash when game time passed 1, 2, ... minutes
    std::uint64_t finalHash = 0;
    bool operator==(const Replay&) const = default;
};

// A record longer than this is not one the game wrote in any sane time (about 18 hours at 60
// frames a second); it is refused before it is read into memory, and a run that could outgrow it
// is refused before it starts (or, in the window, ends when its record is full).
inline constexpr std::size_t kMaxReplayBytes = 64u << 20;
// [seconds] no frame of a record is longer than the engine's longest frame: the world steps no
// longer one, so the recorder writes what it stepped.
inline constexpr float kMaxReplayFrameSeconds = 1.0f / 3.0f;

// The size of a record of `frames` frames covering `gameSeconds` of game time (one hash a minute).
std::uint64_t RecordBytes(std::uint64_t frames, double gameSeconds);
// Roughly how many seconds of play at 60 frames a second a record can hold.
double RecordSecondsAtSixty();
// Empty when `path` may take a record: nothing there yet, or a regular file (which is replaced).
// Otherwise why not ("is a named pipe (FIFO), not a regular file"): a record never replaces a
// pipe, a device, a folder or a link.
std::string CheckRecordTarget(const std::string& path);

std::vector<std::uint8_t> EncodeReplay(const Replay& replay);
// nullopt, with the reason (and byte offset) in *error, when the bytes are not exactly one record.
std::optional<Replay> DecodeReplay(std::span<const std::uint8_t> bytes, std::string* error);
// Through the bounded reader; nullopt with one line naming the file and the fault.
std::optional<Replay> LoadReplayFile(const std::string& path, std::string& error);
bool WriteReplayFile(const std::string& path, const Replay& replay, std::string& error);

// A digest of every content file a run reads (game.json, animation.json, the publisher settings
// and the listed levels), names and bytes: a record plays back only on the content it was made with.
std::uint64_t ContentDigest(const std::string& dir, const std::vector<std::string>& levelFiles);

ReplayFrame FrameOf(float seconds, const engine::InputState& input, bool restartBefore);

// Feeds a record's input to the world, one frame at a time.
class ReplayInput final : public engine::InputSource {
  public:
    explicit ReplayInput(const std::vector<ReplayFrame>& frames) : frames_(frames) {}
    void Sample(double realTime, engine::InputState& state) override;

  private:
    const std::vector<ReplayFrame>& frames_;
    std::size_t next_ = 0;
};

}  // namespace outpost::session
