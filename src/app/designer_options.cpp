/*
 * Reads, stores and cross-checks the designers' flags for the command-line parser. DesignerFlag
 * says whether a flag belongs here and needs a value, ApplyDesignerFlag then writes it into
 * DesignerOptions, and CheckDesignerFlags judges the combinations once the whole line is read,
 * since flags may come in any order. Faults travel as one-line strings, and an empty string means
 * good.
 */
#include "app/designer_options.h"

#include <cstdlib>

#include "app/command_line.h"

namespace outpost::app {
namespace {

// Takes plain digits and nothing else, so a sign, a space or an empty string gives no number;
// leading zeros pass, and "007" is 7. The limit of 18 digits keeps the value below 10^18, so the
// multiply and add cannot overflow 64 bits.
std::optional<std::uint64_t> WholeNumber(std::string_view s) {
    if (s.empty() || s.size() > 18) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return v;
}

// Limits how many seeds a range may span, not how large a seed may be: 5000-5009 is ten seeds and
// passes.
constexpr std::uint64_t kMostSeeds = 1000;
constexpr int kMostJobs = 256;

}  // namespace

// The answer has three states: true takes a value, false is a known flag without one, and empty is
// not a designers' flag. Test for empty before reading the bool. A flag added here needs its
// branch in ApplyDesignerFlag too, or it ends there as an unknown option.
std::optional<bool> DesignerFlag(std::string_view flag) {
    if (flag == "--check" || flag == "--watch" || flag == "--balance" || flag == "--json" || flag == "--write-schemas")
        return false;
    if (flag == "--seeds" || flag == "--jobs" || flag == "--skill" || flag == "--plan-view") return true;
    return std::nullopt;
}

std::string ApplyDesignerFlag(const std::string& flag, const std::optional<std::string>& value, DesignerOptions& o) {
    // Repeating the same command is accepted, while a second, different one is refused: --check
    // --check passes, --check --balance does not.
    auto command = [&](DesignerCommand c) -> std::string {
        if (o.command != DesignerCommand::None && o.command != c)
            return "--check, --balance, --plan-view and --write-schemas cannot be used together";
        o.command = c;
        return {};
    };
    if (flag == "--check") return command(DesignerCommand::Check);
    if (flag == "--balance") return command(DesignerCommand::Balance);
    if (flag == "--write-schemas") return command(DesignerCommand::WriteSchemas);
    if (flag == "--watch") return o.watch = true, std::string();
    if (flag == "--json") return o.json = true, std::string();
    // The flags from here on take a value, and it is read without a test. The caller must
    // therefore pass one whenever DesignerFlag answers true.
    const std::string& v = *value;
    if (flag == "--plan-view") {
        if (v.empty()) return "--plan-view needs a .png file or a folder";
        o.planPath = v;
        return command(DesignerCommand::PlanView);
    }
    if (flag == "--skill") {
        o.skill = autoplay::PlaySkillNamed(v);
        return o.skill ? std::string() : "--skill must be expert, casual or novice (got '" + v + "')";
    }
    if (flag == "--jobs") {
        auto n = WholeNumber(v);
        if (!n || *n < 1 || *n > static_cast<std::uint64_t>(kMostJobs))
            return "--jobs must be a whole number from 1 to " + std::to_string(kMostJobs) + " (got '" + v + "')";
        o.jobs = static_cast<int>(*n);
        return {};
    }
    if (flag == "--seeds") {
        // "A-B" or a single seed "A".
        const std::size_t dash = v.find('-');
        // Without a dash, npos makes substr take the whole text and b copies a, so "7" means 7 to
        // 7. "3-5" splits into 3 and 5. "-5" leaves an empty first part and "1-2-3" leaves "2-3"
        // as the second, and WholeNumber refuses both.
        auto a = WholeNumber(v.substr(0, dash));
        auto b = dash == std::string::npos ? a : WholeNumber(std::string_view(v).substr(dash + 1));
        if (!a || !b || *b < *a)
            return "--seeds must be a range of whole numbers A-B with A <= B, such as 1-5 (got '" + v + "')";
        // Both ends count, hence the + 1: 1-1000 is 1000 seeds and passes, 1-1001 is refused. The
        // test above has already made sure that the subtraction cannot wrap below zero.
        if (*b - *a + 1 > kMostSeeds)
            return "--seeds spans at most " + std::to_string(kMostSeeds) + " seeds (got '" + v + "')";
        o.seedFirst = *a;
        o.seedLast = *b;
        // Needed because the default range is also 1-5: the numbers alone cannot tell whether
        // --seeds was given.
        o.seedsGiven = true;
        return {};
    }
    return "unknown option '" + flag + "'";
}

std::string CheckDesignerFlags(const CommandLine& c, bool headless, bool screenshot) {
    const DesignerOptions& o = c.designer;
    const bool balance = o.command == DesignerCommand::Balance;
    // A jobs count above zero is proof that --jobs was given, because ApplyDesignerFlag refuses
    // anything below 1.
    if ((o.seedsGiven || o.jobs > 0 || o.json) && !balance) return "--seeds, --jobs and --json need --balance";
    if (o.skill && !balance && !c.autoplay) return "--skill needs --balance or --autoplay";
    if (o.command != DesignerCommand::None) {
        const char* name = o.command == DesignerCommand::Check          ? "--check"
                           : balance                                    ? "--balance"
                           : o.command == DesignerCommand::WriteSchemas ? "--write-schemas"
                                                                        : "--plan-view";
        // Shapes the wording of the message below and refuses nothing itself; the tests after it
        // turn --level away for --check and --write-schemas.
        const bool levelGoes = o.command == DesignerCommand::Balance || o.command == DesignerCommand::PlanView;
        // Only the content folder (and for some, the level) goes with a designers' command.
        if (headless || screenshot || o.watch || c.seconds || c.seed || c.inputFile || c.autoplay || c.traceEvery ||
            c.audioOut || c.frameProfile || c.recordFile || c.replayFile || c.minuteHashes)
            return std::string(name) + " plays nothing itself: only --content" + (levelGoes ? ", --level" : "") +
                   " and its own flags go with it";
        if (o.command == DesignerCommand::Check && c.startLevel)
            return "--check checks every level: --level does not go with it";
        if (o.command == DesignerCommand::WriteSchemas && c.startLevel)
            return "--write-schemas writes the content's schemas: --level does not go with it";
        if (o.command == DesignerCommand::PlanView) {
            // At least one character must stand before the ending, so "a.png" is a file but a bare
            // ".png" counts as a folder. The comparison is case-sensitive, so "A.PNG" counts as a
            // folder too.
            const bool png = o.planPath.size() > 4 && o.planPath.compare(o.planPath.size() - 4, 4, ".png") == 0;
            if (png && !c.startLevel) return "--plan-view FILE.png needs --level N (or give a folder for every level)";
            if (!png && c.startLevel) return "--plan-view with --level N needs a FILE.png";
        }
        return {};
    }
    // Reached only when no command was given, as the branch above returns in every case and has
    // refused --watch there.
    if (o.watch) {
        if (headless || screenshot || c.replayFile)
            return "--watch needs the window (the content is reloaded into the game on screen)";
        if (c.recordFile) return "--watch and --record cannot be used together (a record is of one content)";
    }
    return {};
}

// The defaults and exit codes are written out in this text. The range 1-5 repeats the initial
// values of seedFirst and seedLast in DesignerOptions, so change them together.
std::string DesignerUsageText() {
    return "\n"
           "For designers:\n"
           "  --check               check all content (every level, its navigation, animation and\n"
           "                        publisher settings), print every fault and a verdict; exit 0 or 2\n"
           "  --watch               in the window, reload the content when one of its files changes\n"
           "                        (F5 reloads by hand); faults show on screen and the old content plays "
           "on\n"
           "  --balance             play every level with the test player for each seed, headless and\n"
           "                        in parallel, and print how hard each plays; exit 1 when a level is\n"
           "                        not won or outside the pace game.json asks for\n"
           "  --seeds A-B           with --balance, the seeds to play (default 1-5)\n"
           "  --jobs N              with --balance, runs at once (default: the machine's cores)\n"
           "  --skill S             with --balance or --autoplay: expert (default), casual or novice\n"
           "  --json                with --balance, the report as JSON\n"
           "  --plan-view FILE.png  with --level N, draw the level from straight above with a legend\n"
           "  --plan-view DIR       draw every level into DIR, named after its file (01-first-line.png, "
           "...)\n"
           "  --level N             with --balance or --plan-view, only level index N\n"
           "  --write-schemas       put the parts of the JSON Schemas in content/schema/ (or DIR/schema/\n"
           "                        with --content DIR) that follow this build's weapon, pool and\n"
           "                        building kinds into the files; the rest stays as written\n";
}

}  // namespace outpost::app
