/*
 * Turns a run into a byte record and back, and feeds a record's input to the world again.
 * EncodeReplay writes the fields one after another and DecodeReplay takes them in the same order,
 * refusing what is not exactly one well-formed record, so a change of layout has to touch both,
 * the size constants and kVersion together. Loading puts a bounded read before the decoder;
 * writing checks the target and then the size before anything reaches the disk. FrameOf captures a
 * frame's input, and ReplayInput::Sample gives it back.
 */
#include "session/replay.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "content/content_loader.h"
#include "platform/storage.h"

#include <sys/stat.h>

namespace outpost::session {
namespace {

constexpr char kMagic[8] = {'O', 'U', 'T', 'P', 'O', 'S', 'T', 'R'};
constexpr std::uint32_t kVersion = 1;
// Seconds, horizontal, vertical, held, down, flags: 17 bytes. The decoder's count check and
// RecordBytes both rely on this being what EncodeReplay writes for a frame.
constexpr std::size_t kFrameBytes = 4 + 4 + 4 + 2 + 2 + 1;
// Magic, version, seed, digest, start level, frame count; minute hash count, final hash.
constexpr std::size_t kFixedBytes = 8 + 4 + 8 + 8 + 4 + 8 + 4 + 8;
// A frame keeps the keys in 16 bits: a seventeenth key needs a new record version, not a key lost
// from every record.
static_assert(static_cast<int>(engine::KeyCode::Count) <= 16, "a record's frame holds 16 keys");
// Every key the game has; bit 0 is KeyCode::None, which no frame holds.
constexpr std::uint16_t kKeyMask =
    static_cast<std::uint16_t>(((1u << static_cast<int>(engine::KeyCode::Count)) - 1) & ~1u);

class Writer {
  public:
    void Raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    // Low byte first, whatever the machine's own order: U(0x0102, 2) appends 02, then 01.
    void U(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void F(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);  // the browser's library has no std::bit_cast
        U(bits, 4);
    }
    std::vector<std::uint8_t> out;
};

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
    // Subtracts instead of adding n to at_, which could wrap for a huge n; at_ stays within the
    // size as long as callers check before they read or skip.
    bool Has(std::size_t n) const { return b_.size() - at_ >= n; }
    // Checks no bounds itself: the caller must already know, through Has or a count compared with
    // left(), that the bytes are there.
    std::uint64_t U(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(b_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
        at_ += static_cast<std::size_t>(bytes);
        return v;
    }
    float F() {
        const auto bits = static_cast<std::uint32_t>(U(4));
        float v = 0.0f;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::size_t at() const { return at_; }
    std::size_t left() const { return b_.size() - at_; }
    const std::uint8_t* here() const { return b_.data() + at_; }
    void Skip(std::size_t n) { at_ += n; }

  private:
    std::span<const std::uint8_t> b_;
    std::size_t at_ = 0;
};

struct Fnv {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ULL;
    }
    // The length goes in first so that neighbouring strings cannot trade bytes: "ab" then "c"
    // feeds the hash differently from "a" then "bc".
    void Str(const std::string& s) {
        const std::uint64_t n = s.size();
        Bytes(&n, sizeof n);
        Bytes(s.data(), s.size());
    }
};

}  // namespace

std::vector<std::uint8_t> EncodeReplay(const Replay& r) {
    Writer w;
    w.Raw(kMagic, sizeof kMagic);
    w.U(kVersion, 4);
    w.U(r.seed, 8);
    w.U(r.contentDigest, 8);
    w.U(static_cast<std::uint32_t>(r.startLevel), 4);
    w.U(r.frames.size(), 8);
    // The 12 is the four-byte hash count plus the eight-byte final hash.
    w.out.reserve(w.out.size() + r.frames.size() * kFrameBytes + 12 + r.minuteHashes.size() * 8);
    for (const ReplayFrame& f : r.frames) {
        w.F(f.seconds);
        w.F(f.horizontal);
        w.F(f.vertical);
        w.U(f.held, 2);
        w.U(f.down, 2);
        w.U(f.restartBefore ? 1 : 0, 1);
    }
    w.U(r.minuteHashes.size(), 4);
    for (std::uint64_t h : r.minuteHashes) w.U(h, 8);
    w.U(r.finalHash, 8);
    // A member is not moved implicitly on return, so without std::move the whole buffer would be
    // copied.
    return std::move(w.out);
}

std::optional<Replay> DecodeReplay(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [&](std::size_t at, const std::string& why) -> std::optional<Replay> {
        if (error) *error = why + " (at byte " + std::to_string(at) + ")";
        return std::nullopt;
    };
    Reader r(bytes);
    if (!r.Has(sizeof kMagic) || std::memcmp(r.here(), kMagic, sizeof kMagic) != 0)
        return fail(0, "it does not begin with OUTPOSTR, so it is not a record of this game");
    r.Skip(sizeof kMagic);
    // These 32 bytes run from the version through the frame count, so one check covers all the
    // reads up to there.
    if (!r.Has(4 + 8 + 8 + 4 + 8)) return fail(r.at(), "it ends inside its header");
    if (const std::uint64_t version = r.U(4); version != kVersion)
        return fail(r.at() - 4, "it is of record version " + std::to_string(version) + "; this game reads version 1");
    Replay out;
    out.seed = r.U(8);
    out.contentDigest = r.U(8);
    out.startLevel = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.U(4)));
    // The four bytes come back through an unsigned value, so a set top bit shows up here as a
    // negative level.
    if (out.startLevel < 0) return fail(r.at() - 4, "its start level is negative");
    const std::size_t countAt = r.at();
    const std::uint64_t frames = r.U(8);
    // Checked against what is there before anything is reserved.
    if (frames > r.left() / kFrameBytes)
        return fail(countAt, "it names " + std::to_string(frames) + " frames but holds fewer");
    // The check above also guarantees 17 bytes for each frame, so the loop reads without asking
    // Has. It divides what is left rather than multiplying the count, which could wrap for a huge
    // one.
    out.frames.resize(static_cast<std::size_t>(frames));
    for (ReplayFrame& f : out.frames) {
        // Start of this frame, for the messages: the axes begin 4 bytes in, the keys at 12 and the
        // flags at 16.
        const std::size_t at = r.at();
        f.seconds = r.F();
        f.horizontal = r.F();
        f.vertical = r.F();
        f.held = static_cast<std::uint16_t>(r.U(2));
        f.down = static_cast<std::uint16_t>(r.U(2));
        const std::uint64_t flags = r.U(1);
        if (!std::isfinite(f.seconds) || f.seconds < 0.0f || f.seconds > kMaxReplayFrameSeconds)
            return fail(
                at, "a frame's length is not a number of seconds from 0 to 0.333, the longest frame the game takes");
        // Written as a negated range so that a NaN axis, for which each comparison is false, is
        // refused too.
        if (!(f.horizontal >= -1.0f && f.horizontal <= 1.0f && f.vertical >= -1.0f && f.vertical <= 1.0f))
            return fail(at + 4, "a frame's joystick axes are outside -1..1");
        if ((f.held | f.down) & ~kKeyMask) return fail(at + 12, "a frame names keys the game does not have");
        if (flags > 1) return fail(at + 16, "a frame has flags the game does not know");
        f.restartBefore = flags == 1;
    }
    if (!r.Has(4)) return fail(r.at(), "it ends before its minute hashes");
    const std::size_t hashesAt = r.at();
    const std::uint64_t hashes = r.U(4);
    if (hashes > r.left() / 8)
        return fail(hashesAt, "it names " + std::to_string(hashes) + " minute hashes but holds fewer");
    // Game time never runs ahead of the frames (it stands still while paused): a hash for a minute
    // the frames never reach is not the game's.
    double playable = 0.0;
    for (const ReplayFrame& f : out.frames) playable += f.seconds;
    // Frames lasting 125 s allow at most two hashes. The 1e-6 of a minute (60 microseconds)
    // forgives frame lengths whose rounded sum falls just short of a whole minute.
    if (static_cast<double>(hashes) > std::floor(playable / 60.0 + 1e-6))
        return fail(hashesAt, "it names " + std::to_string(hashes) + " minute hashes, but its frames last " +
                                  std::to_string(static_cast<long long>(playable)) + " s");
    out.minuteHashes.resize(static_cast<std::size_t>(hashes));
    for (std::uint64_t& h : out.minuteHashes) h = r.U(8);
    if (!r.Has(8)) return fail(r.at(), "it ends before its final hash");
    out.finalHash = r.U(8);
    if (r.left() != 0) return fail(r.at(), "it goes on after its final hash");
    return out;
}

std::optional<Replay> LoadReplayFile(const std::string& path, std::string& error) {
    std::string why;
    std::optional<std::string> bytes = engine::Storage::ReadBoundedFile(path, kMaxReplayBytes, &why);
    if (!bytes) {
        error = content::DisplayPath(path) + ": " + why;
        return std::nullopt;
    }
    // The span only views the string's bytes, so `bytes` has to stay alive until decoding is done.
    std::optional<Replay> replay = DecodeReplay(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), &why);
    if (!replay) error = content::DisplayPath(path) + ": is not a record of a run: " + why;
    return replay;
}

// One minute at 60 frames a second: 52 + 3600 * 17 + 8 = 61260 bytes. Game time of zero or less
// counts no minute, which also keeps a negative number out of the unsigned cast.
std::uint64_t RecordBytes(std::uint64_t frames, double gameSeconds) {
    const double minutes = gameSeconds > 0.0 ? std::floor(gameSeconds / 60.0) : 0.0;
    return kFixedBytes + frames * kFrameBytes + static_cast<std::uint64_t>(minutes) * 8;
}

// Works out as 67108812 / 1020.13, about 65784 seconds or a little over 18 hours.
double RecordSecondsAtSixty() {
    // Each second at 60 frames: 60 frames and a sixtieth of a minute hash.
    return static_cast<double>(kMaxReplayBytes - kFixedBytes) / (60.0 * kFrameBytes + 8.0 / 60.0);
}

std::string CheckRecordTarget(const std::string& path) {
    struct stat st {};
    // lstat describes the link itself; stat would follow it, and the symbolic link case below
    // would never be reached.
    if (::lstat(path.c_str(), &st) != 0) return {};  // nothing there yet, or a path the write itself reports
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    if (S_ISLNK(st.st_mode)) return "is a symbolic link; a record is written only to a regular file of its own";
    if (S_ISFIFO(st.st_mode)) return "is a named pipe (FIFO), not a regular file";
    return "is a device or socket, not a regular file";
}

bool WriteReplayFile(const std::string& path, const Replay& replay, std::string& error) {
    if (std::string why = CheckRecordTarget(path); !why.empty()) {
        error = why;
        return false;
    }
    const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
    // The same limit LoadReplayFile reads with: a longer record could be written but not played
    // back.
    if (bytes.size() > kMaxReplayBytes) {
        error = "the run is too long to record (" + std::to_string(bytes.size()) + " bytes; at most " +
                std::to_string(kMaxReplayBytes) + ")";
        return false;
    }
    return engine::Storage::WriteFileAtomic(path, bytes.data(), bytes.size(), &error);
}

// The names are hashed in the order given, so the same level files listed in another order give
// another digest.
std::uint64_t ContentDigest(const std::string& dir, const std::vector<std::string>& levelFiles) {
    namespace fs = std::filesystem;
    std::vector<std::string> names = {"game.json", "animation.json", "publisher_settings.json"};
    for (const std::string& f : levelFiles) names.push_back("levels/" + f);
    Fnv h;
    for (const std::string& name : names) {
        std::string why;
        const std::optional<std::string> bytes = content::ReadContentBytes((fs::path(dir) / name).string(), why);
        h.Str(name);
        // An unreadable file does not stop the digest; it counts as this fixed text, so a run
        // without the file differs from one that has it.
        h.Str(bytes ? *bytes : std::string("(none)"));
    }
    return h.h;
}

ReplayFrame FrameOf(float seconds, const engine::InputState& input, bool restartBefore) {
    ReplayFrame f;
    f.seconds = seconds;
    f.horizontal = input.horizontal;
    f.vertical = input.vertical;
    // Narrowing to 16 bits keeps each key code, because the static_assert above holds them to 0
    // through 15.
    f.held = static_cast<std::uint16_t>(input.held.to_ulong());
    f.down = static_cast<std::uint16_t>(input.down.to_ulong());
    f.restartBefore = restartBefore;
    return f;
}

// Uses up one frame a call, so it must be sampled once per stepped frame or the input slips
// against the recorded lengths. The frame's seconds and restartBefore are not passed on; whoever
// steps the world takes them from the record. The frames are held by reference and must outlive
// this object.
void ReplayInput::Sample(double, engine::InputState& state) {
    if (next_ >= frames_.size()) {
        // Past the end the whole state is replaced, so the last frame's keys and axes do not
        // linger.
        state = engine::InputState{};
        return;
    }
    const ReplayFrame& f = frames_[next_++];
    state.horizontal = f.horizontal;
    state.vertical = f.vertical;
    state.held = decltype(state.held)(f.held);
    state.down = decltype(state.down)(f.down);
}

}  // namespace outpost::session
