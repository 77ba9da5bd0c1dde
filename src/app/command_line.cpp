/*
 * Turns the program's arguments into a CommandLine or one error message. A single pass reads the
 * flags and checks each value by itself; the rules on which flags go together run only after it,
 * so the order of flags on the command line doesn't matter to them. The first failure ends the
 * pass and is the one reported. Flags of the designers' commands go to functions of their own, and
 * such a command returns before the rules for play are applied.
 */
#include "app/command_line.h"

#include <cstdio>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/exit_code.h"

namespace outpost::app {
namespace {

// Whole decimal numbers only: "12", not "12abc", "-3", "0x10" or "1e3".
std::optional<std::uint64_t> ParseUnsigned(const std::string& s) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits. Longer text is refused even
    // if it only has leading zeros.
    if (s.empty() || s.size() > 20) return std::nullopt;
    // strtoull alone would skip leading spaces and accept a sign, turning "-3" into a huge number.
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    // strtoull sets errno on overflow but doesn't clear it on success, so an old ERANGE would
    // refuse a good number. 99999999999999999999 has 20 digits, passes the length test and is
    // caught by ERANGE.
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno == ERANGE || end != s.c_str() + s.size()) return std::nullopt;
    return static_cast<std::uint64_t>(v);
}

// Takes digits and dots only, so ".5" and "2." pass while "-1", "1e3" and "inf" do not. "1.2.3"
// passes the character test, but strtod stops at the second dot and the test of the end refuses
// it. The frame flags use it too, for values that are not seconds.
std::optional<double> ParseSeconds(const std::string& s) {
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (errno == ERANGE || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// The text is written by hand, so a flag or limit changed in ParseCommandLine must be changed here
// as well. The designers' flags and the exit codes are added from their own sources.
std::string UsageText() {
    return "Usage: outpost [options]\n"
           "\n"
           "Without --headless or --screenshot the game opens its window.\n"
           "\n"
           "Options:\n"
           "  --headless            run without a window at 1/60 s per frame and print a summary\n"
           "  --screenshot FILE     render the play and write the last frame to FILE (PNG)\n"
           "  --size WxH            the window's or the screenshot's size in pixels (default 720x1280)\n"
           "  --seconds S           seconds of play to run (needed by --headless and --screenshot;\n"
           "                        with the window, it closes after S seconds)\n"
           "  --seed N              fix both random sources (a whole number); otherwise the clock seeds them\n"
           "  --input FILE          feed a joystick and key timeline (JSON) instead of a player\n"
           "                        (with --headless or --screenshot)\n"
           "  --autoplay            let the test player steer (in the window too: a demo)\n"
           "  --level N             start at level index N (0 is the first) instead of the saved one\n"
           "  --trace S             with --headless, print a summary line every S seconds of play too\n"
           "  --fps N               with --headless, N frames a second (default 60; 1 to 1000)\n"
           "  --jitter F            with --headless, each frame lasts 1/N x (1 +- up to F), drawn from\n"
           "                        the seed (F from 0 to 0.9)\n"
           "  --hitch S             with --headless, one frame of S seconds at the first frame and after\n"
           "                        every level build (up to 0.333, the longest frame the game takes)\n"
           "  --record FILE         write the run's record to FILE at its end (any mode): its seed, a\n"
           "                        digest of the content, each frame's length and input\n"
           "  --replay FILE         play a record without a window, to the state it reached; prints\n"
           "                        the summary, and exits 6 when the replay went another way\n"
           "  --minute-hashes       with --replay, print the state hash at every minute of game time\n"
           "  --audio-out FILE      with --headless or --replay, write the run's sound mix to FILE\n"
           "                        (16-bit WAV)\n"
           "  --data-dir DIR        keep the save file and preferences in DIR\n"
           "  --content DIR         read game.json and levels/ from DIR\n"
           "  --help                show this text\n"
           "  --version             show the game's version\n" +
           DesignerUsageText() +
           "\n"
           "Exit codes:\n" +
           std::string(engine::kExitCodeTable);
}

// When error is set, line holds whatever was read up to then, so a caller must look at error
// first.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    CommandLine& c = r.line;
    bool headless = false, screenshot = false, help = false, version = false;
    // Keeps the first message and ignores later ones. An empty message leaves the result without
    // an error, which the designers' flags below make use of.
    auto fail = [&](std::string message) {
        if (r.error.empty()) r.error = std::move(message);
    };
    for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        if (flag.rfind("--", 0) == 0) {
            // Only the first "=" splits, so "--content=a=b" gives the value "a=b".
            if (auto eq = flag.find('='); eq != std::string::npos) {
                inlineValue = flag.substr(eq + 1);
                flag = flag.substr(0, eq);
            }
        }
        // A value after "=" wins, even an empty one. Otherwise the next argument is taken and the
        // loop's index moves past it, unless it begins with "--". A single dash is let through, so
        // "--seed -3" gets the message about whole numbers, not the one about a missing value.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) return args[++i];
            fail(flag + " needs a value (see outpost --help)");
            return std::nullopt;
        };
        // Sees only a value joined with "=". A stray word after the flag is refused on the next
        // round as an unexpected argument.
        auto noValue = [&] {
            if (inlineValue) fail(flag + " takes no value (got '" + *inlineValue + "')");
        };
        if (flag == "--help" || flag == "-h") {
            noValue();
            help = true;
        } else if (flag == "--version") {
            noValue();
            version = true;
        } else if (flag == "--headless") {
            noValue();
            headless = true;
        } else if (flag == "--screenshot") {
            if (auto v = value()) {
                if (v->empty()) fail("--screenshot needs a file name");
                c.screenshotFile = *v;
                screenshot = true;
            }
        } else if (flag == "--size") {
            if (auto v = value()) {
                int w = 0, h = 0;
                char x = 0, extra = 0;
                // Exactly three items must be read. "720x1280" gives three, "720x" gives two, and
                // "720x1280p" gives four because extra picks up the trailing letter.
                if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 64 ||
                    h < 64 || w > 8192 || h > 8192)
                    fail("--size must be WIDTHxHEIGHT in pixels, each from 64 to 8192 (got '" + *v + "')");
                else c.size = std::make_pair(w, h);
            }
        } else if (flag == "--seconds") {
            if (auto v = value()) {
                auto s = ParseSeconds(*v);
                if (!s || *s <= 0.0 || *s > 86400.0)
                    fail("--seconds must be a number of seconds > 0 and at most 86400 (got '" + *v + "')");
                else c.seconds = *s;
            }
        } else if (flag == "--seed") {
            if (auto v = value()) {
                auto s = ParseUnsigned(*v);
                if (!s) fail("--seed must be a whole number from 0 to 18446744073709551615 (got '" + *v + "')");
                else c.seed = *s;
            }
        } else if (flag == "--input") {
            if (auto v = value()) {
                if (v->empty()) fail("--input needs a file name");
                c.inputFile = *v;
            }
        } else if (flag == "--autoplay") {
            noValue();
            c.autoplay = true;
        } else if (flag == "--level") {
            if (auto v = value()) {
                auto n = ParseUnsigned(*v);
                // The bound keeps the number within 32 bits. Whether the content has such a level
                // is not known here.
                if (!n || *n > 10000) fail("--level must be a level index from 0 (got '" + *v + "')");
                else c.startLevel = static_cast<std::int32_t>(*n);
            }
        } else if (flag == "--trace") {
            if (auto v = value()) {
                auto s = ParseSeconds(*v);
                if (!s || *s < 1.0 / 60.0 || *s > 86400.0)
                    fail("--trace must be a number of seconds from 1/60 to 86400 (got '" + *v + "')");
                else c.traceEvery = *s;
            }
        } else if (flag == "--audio-out") {
            if (auto v = value()) {
                if (v->empty()) fail("--audio-out needs a file name");
                c.audioOut = *v;
            }
        } else if (flag == "--fps" || flag == "--jitter" || flag == "--hitch") {
            if (auto v = value()) {
                auto s = ParseSeconds(*v);
                if (!s) {
                    fail(flag + " must be a decimal number (got '" + *v + "')");
                } else {
                    // The three flags share one profile, made by whichever comes first; those not
                    // given keep its defaults. Ranges are checked after the pass, when the profile
                    // is complete.
                    session::FrameProfile& p = c.frameProfile ? *c.frameProfile : c.frameProfile.emplace();
                    (flag == "--fps" ? p.fps : flag == "--jitter" ? p.jitter : p.hitch) = *s;
                }
            }
        } else if (flag == "--data-dir") {
            if (auto v = value()) {
                if (v->empty()) fail("--data-dir needs a folder");
                c.dataDir = *v;
            }
        } else if (flag == "--record" || flag == "--replay") {
            if (auto v = value()) {
                if (v->empty()) fail(flag + " needs a file name");
                (flag == "--record" ? c.recordFile : c.replayFile) = *v;
            }
        } else if (flag == "--minute-hashes") {
            noValue();
            c.minuteHashes = true;
        } else if (flag == "--content") {
            if (auto v = value()) {
                if (v->empty()) fail("--content needs a folder");
                c.contentDir = *v;
            }
        } else if (const std::optional<bool> takesValue = DesignerFlag(flag)) {
            // A null answer from DesignerFlag means the flag is not one of the designers' and
            // falls through to the refusals below; otherwise the answer says whether it takes a
            // value.
            std::optional<std::string> v;
            if (*takesValue) v = value();
            else noValue();
            // ApplyDesignerFlag's message goes straight to fail, where an empty one means the flag
            // was accepted. The test before it skips the call when reading the value has already
            // failed.
            if (r.error.empty() && (!*takesValue || v)) fail(ApplyDesignerFlag(flag, v, c.designer));
        } else if (flag.rfind("-", 0) == 0) {
            fail("unknown option '" + flag + "' (see outpost --help)");
        } else {
            fail("unexpected argument '" + flag + "' (see outpost --help)");
        }
    }
    if (!r.error.empty()) return r;
    // Help comes ahead of the version and of the rules on combinations, so "--headless --help"
    // shows the text without asking for --seconds. A bad flag or value still wins over it.
    if (help) {
        c.mode = Mode::Help;
        return r;
    }
    if (version) {
        c.mode = Mode::Version;
        return r;
    }
    // fail returns nothing, so the comma runs it first and then returns r with the message in
    // place. The returns below use the same form.
    if (std::string fault = CheckDesignerFlags(c, headless, screenshot); !fault.empty())
        return fail(std::move(fault)), r;
    // The rules below concern play only; a designers' command has had its own in
    // CheckDesignerFlags.
    if (c.designer.command != DesignerCommand::None) return r;
    if (headless && screenshot) return fail("--headless and --screenshot cannot be used together"), r;
    if (c.minuteHashes && !c.replayFile) return fail("--minute-hashes needs --replay FILE"), r;
    if (c.replayFile) {
        // The record holds the seed, the start level, the frames and the input.
        if (screenshot || c.recordFile || c.seconds || c.seed || c.inputFile || c.autoplay || c.startLevel ||
            c.frameProfile || c.traceEvery)
            return fail(
                       "--replay takes its seed, level, frames and input from the record; only --content, "
                       "--data-dir, --minute-hashes, --audio-out and --headless (a replay has no window) go with it"),
                   r;
        // A replay always runs without a window, whether or not --headless was given. Returning
        // here also spares it the need for --seconds, since the record holds the frames.
        c.mode = Mode::Headless;
        return r;
    }
    c.mode = headless ? Mode::Headless : screenshot ? Mode::Screenshot : Mode::Window;
    // Only the window may go without a length, as the other two modes have nobody to close them.
    if ((headless || screenshot) && !c.seconds)
        return fail(std::string(headless ? "--headless" : "--screenshot") + " needs --seconds S"), r;
    if (c.traceEvery && c.mode != Mode::Headless) return fail("--trace needs --headless"), r;
    if (c.audioOut && c.mode != Mode::Headless) return fail("--audio-out needs --headless"), r;
    if (c.autoplay && c.inputFile) return fail("--autoplay and --input cannot be used together"), r;
    if (c.frameProfile) {
        // The values are checked before the mode, so one out of range is reported even where
        // --headless is missing too.
        if (std::string fault = c.frameProfile->Check(); !fault.empty()) return fail(std::move(fault)), r;
        if (c.mode != Mode::Headless)
            return fail("--fps, --jitter and --hitch need --headless (the window runs on the real clock)"), r;
    }
    // --autoplay has no such rule: the test player may steer in the window as well.
    if (c.mode == Mode::Window && c.inputFile)
        return fail("--input needs --headless or --screenshot (the window reads the player's own input)"), r;
    return r;
}

}  // namespace outpost::app
