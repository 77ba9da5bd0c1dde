/*
 * Plays a list of level and seed pairs, gathers the results into one row per level and prints them
 * as JSON or as a table, with an exit code that says whether every row kept the pace. With more
 * than one job each pair runs in a child process of this same program, started with one level, one
 * seed and one job, which sends the child down the in-process path. A child hands its result back
 * as the JSON report on its standard output, redirected into a file that the parent parses, so the
 * keys that ToJson writes and FromJson reads must stay the same. Results keep the order of the run
 * list, whichever child ends first.
 */
#include "app/balance_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "app/check_command.h"
#include "app/command_line.h"
#include "app/scratch_folder.h"
#include "platform/exit_code.h"
#include "platform/log.h"
#include "session/balance_run.h"
#include "session/content_check.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the children
// run with the parent's environment.
extern char** environ;

namespace outpost::app {
namespace {

namespace content = outpost::content;
namespace session = outpost::session;
using Json = nlohmann::json;

// The level is an index from 0, as --level takes it; only the printed table and the messages add
// one.
struct RunSpec {
    std::int32_t level = 0;
    std::uint64_t seed = 0;
};

Json ToJson(const session::BalanceRunResult& r) {
    Json j = {{"level", r.level},
              {"seed", r.seed},
              {"won", r.won},
              {"deaths", r.deaths},
              {"alliesLost", r.alliesLost},
              {"tokensPaid", r.tokensPaid}};
    // The time is written for a won run only, so a reader can't take a lost run's 0 for a very
    // quick win.
    if (r.won) j["winSeconds"] = r.winSeconds;
    if (!r.error.empty()) j["error"] = r.error;
    return j;
}

// An absent key takes its default. That is how the time and the error that ToJson left out come
// back as 0.0 and an empty string.
session::BalanceRunResult FromJson(const Json& j) {
    session::BalanceRunResult r;
    r.level = j.value("level", 0);
    r.seed = j.value("seed", std::uint64_t{0});
    r.won = j.value("won", false);
    r.winSeconds = j.value("winSeconds", 0.0);
    r.deaths = j.value("deaths", 0);
    r.alliesLost = j.value("alliesLost", 0);
    r.tokensPaid = j.value("tokensPaid", 0);
    r.error = j.value("error", std::string());
    return r;
}

// The path of this very program, to run the other jobs with.
std::string SelfPath() {
    // readlink writes no terminating null, so the string is built from the length it returns. On
    // failure the result is empty, which PlayInJobs reports as a program that could not be found.
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// Plays the runs one after another in this process.
std::vector<session::BalanceRunResult> PlayHere(const std::string& dir, const std::vector<RunSpec>& runs,
                                                autoplay::PlaySkill skill) {
    ScratchFolder scratch("outpost-balance");
    std::vector<session::BalanceRunResult> out;
    for (const RunSpec& r : runs) {
        // Without a folder each run still gets an entry with its level, seed and error, so the
        // rows count it instead of losing it.
        if (scratch.path.empty()) {
            out.push_back({r.level, r.seed});
            out.back().error = "no scratch folder could be made in " + std::filesystem::temp_directory_path().string();
            continue;
        }
        out.push_back(session::PlayBalanceRun(dir, scratch.path.string(), r.level, r.seed, skill));
    }
    return out;
}

// Plays each run in a process of its own, `jobs` at a time. A run whose process fails is
// reported with the reason.
std::vector<session::BalanceRunResult> PlayInJobs(const std::string& dir, const std::vector<RunSpec>& runs,
                                                  autoplay::PlaySkill skill, int jobs) {
    const std::string self = SelfPath();
    ScratchFolder scratch("outpost-balance");
    // Sized up front so that each result lands at its run's own index, in whatever order the
    // processes end.
    std::vector<session::BalanceRunResult> out(runs.size());
    // From the process id to the run's index, for the processes started and not yet waited for.
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    // The run's index in the name keeps the reports of processes running side by side apart.
    auto outputOf = [&](std::size_t i) { return (scratch.path / ("run-" + std::to_string(i) + ".json")).string(); };
    // Either adds one process to the running map or fills the run's result with an error and adds
    // nothing. The loop below relies on this to know what is left to wait for.
    auto start = [&](std::size_t i) {
        if (scratch.path.empty()) {
            out[i] = {runs[i].level, runs[i].seed};
            out[i].error = "no scratch folder could be made for the runs' reports";
            return;
        }
        // One job makes the child play the run itself rather than start children of its own. Seeds
        // are passed as a range, so seed 7 becomes "7-7".
        std::vector<std::string> args = {self,
                                         "--balance",
                                         "--json",
                                         "--jobs",
                                         "1",
                                         "--seeds",
                                         std::to_string(runs[i].seed) + "-" + std::to_string(runs[i].seed),
                                         "--level",
                                         std::to_string(runs[i].level),
                                         "--skill",
                                         std::string(autoplay::NameOf(skill)),
                                         "--content",
                                         dir};
        // These pointers lead into the strings of args, which must neither change nor go away
        // before posix_spawn returns. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output goes to its report file. Its standard error is left alone,
        // so its messages still reach the parent's.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputOf(i).c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        // posix_spawn returns the error number instead of setting errno, so rc is what strerror
        // gets below. ENOENT stands in when the program's own path is unknown.
        const int rc = self.empty() ? ENOENT : posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            out[i].level = runs[i].level;
            out[i].seed = runs[i].seed;
            out[i].error = "the run could not be started: " + std::string(std::strerror(rc));
            return;
        }
        running[pid] = i;
    };
    // Fills the free places, then waits for one process to end. With 10 runs and 4 jobs, four
    // start at once and the fifth starts after the first of them has been collected.
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < jobs) start(next++);
        // Nothing runs here only if the last starts failed and no run is left to start; waitpid
        // would have no child to wait for, and the loop's condition then ends it.
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto it = running.find(pid);
        // A child that this function did not start has no run to report.
        if (it == running.end()) continue;
        const std::size_t i = it->second;
        running.erase(it);
        std::ifstream in(outputOf(i));
        // Exceptions are turned off, so an empty or cut-off report gives a discarded value instead
        // of a throw.
        Json j = Json::parse(in, nullptr, false);
        // The report decides, not the exit code: a child whose level is out of pace exits with
        // kExitOutOfPace and still has a full result to give.
        if (!j.is_discarded() && j.contains("runs") && j["runs"].is_array() && j["runs"].size() == 1) {
            out[i] = FromJson(j["runs"][0]);
        } else {
            out[i].level = runs[i].level;
            out[i].seed = runs[i].seed;
            out[i].error = WIFSIGNALED(status) ? "the run stopped on signal " + std::to_string(WTERMSIG(status))
                                               : "the run ended without a report (exit " +
                                                     std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        }
    }
    return out;
}

// Rounds to the nearest second before splitting, so 59.6 gives "1:00" rather than "0:60", and
// 125.4 gives "2:05".
std::string Clock(double seconds) {
    const int s = static_cast<int>(seconds + 0.5);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 10, 20, 40 and 80
// give 30. An empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The counts have different bases: runs includes those that ended in an error, winTimes holds won
// runs only, and deaths, alliesLost and tokensPaid cover the runs without an error, won or not.
struct LevelRow {
    std::int32_t level = 0;
    std::string file, name;
    int runs = 0, won = 0;
    std::vector<double> winTimes;
    int deaths = 0;
    std::vector<double> alliesLost, tokensPaid;
    std::vector<std::string> errors;
    std::string paceFault;  // empty when the level keeps the pace
    std::vector<session::BalanceRunResult> detail;
};

}  // namespace

int RunBalance(const CommandLine& line) {
    const auto wallStart = std::chrono::steady_clock::now();
    const DesignerOptions& o = line.designer;
    const std::optional<content::LoadResult> checked = CheckedContentFor(line);
    if (!checked) return engine::kExitBadInput;
    // The folder the check settled on is passed on, so every run reads the content that was
    // checked here.
    const std::string dir = checked->content.dir;
    const content::GameContent& game = checked->content;
    const auto levelCount = static_cast<std::int32_t>(game.levels.size());
    const autoplay::PlaySkill skill = o.skill.value_or(autoplay::PlaySkill::Expert);
    std::vector<RunSpec> runs;
    for (std::int32_t l = 0; l < levelCount; ++l) {
        if (line.startLevel && l != *line.startLevel) continue;
        // Both ends count: seeds 1 to 3 give three runs for each level.
        for (std::uint64_t s = o.seedFirst; s <= o.seedLast; ++s) runs.push_back({l, s});
    }
    // hardware_concurrency may return 0 when the number is not known.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Without a job count one job per core is used, but never more than there are runs. A single
    // run therefore gives at most one job and is played in this process.
    const int jobs = std::min<int>(o.jobs > 0 ? o.jobs : cores, static_cast<int>(runs.size()));
    const std::vector<session::BalanceRunResult> results =
        jobs <= 1 ? PlayHere(dir, runs, skill) : PlayInJobs(dir, runs, skill, jobs);

    std::vector<LevelRow> rows;
    for (std::int32_t l = 0; l < levelCount; ++l) {
        if (line.startLevel && l != *line.startLevel) continue;
        LevelRow row;
        row.level = l;
        row.file = game.levels[static_cast<std::size_t>(l)].file;
        row.name = game.levels[static_cast<std::size_t>(l)].name;
        for (const session::BalanceRunResult& r : results) {
            if (r.level != l) continue;
            row.detail.push_back(r);
            ++row.runs;
            // A run that ended in an error counts as a run but adds no numbers, since its zeros
            // would pull the medians down.
            if (!r.error.empty()) {
                row.errors.push_back("seed " + std::to_string(r.seed) + ": " + r.error);
                continue;
            }
            if (r.won) ++row.won, row.winTimes.push_back(r.winSeconds);
            row.deaths += r.deaths;
            row.alliesLost.push_back(r.alliesLost);
            row.tokensPaid.push_back(r.tokensPaid);
        }
        const double median = Median(row.winTimes);
        const std::string label = "level " + std::to_string(l + 1) + " (" + row.name + ")";
        // The order matters: an error comes first, then runs not won, and the median is judged
        // only when every run was won. With 3 of 5 runs won the row reads "2 of 5 runs not won",
        // however quick the three were. A median exactly on either limit keeps the pace.
        if (!row.errors.empty()) row.paceFault = label + ": " + row.errors.front();
        else if (row.won < row.runs)
            row.paceFault = label + ": " + std::to_string(row.runs - row.won) + " of " + std::to_string(row.runs) +
                            " runs not won within " + Clock(session::kBalanceRunLimit);
        else if (median < game.pace.minSeconds)
            row.paceFault = label + ": median first win " + Clock(median) + " is quicker than the pace's " +
                            Clock(game.pace.minSeconds);
        else if (median > game.pace.maxSeconds)
            row.paceFault = label + ": median first win " + Clock(median) + " is slower than the pace's " +
                            Clock(game.pace.maxSeconds);
        rows.push_back(std::move(row));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const bool allInPace = std::all_of(rows.begin(), rows.end(), [](const LevelRow& r) { return r.paceFault.empty(); });

    if (o.json) {
        Json j;
        j["skill"] = std::string(autoplay::NameOf(skill));
        j["seeds"] = {o.seedFirst, o.seedLast};
        j["jobs"] = jobs;
        j["wallSeconds"] = wall;
        j["pace"] = {{"minSeconds", game.pace.minSeconds}, {"maxSeconds", game.pace.maxSeconds}};
        j["levels"] = Json::array();
        // One flat list over all levels. PlayInJobs looks for this array in a child's report and
        // takes it only if it holds exactly one entry.
        j["runs"] = Json::array();
        for (const LevelRow& r : rows) {
            Json level = {{"level", r.level},
                          {"file", r.file},
                          {"name", r.name},
                          {"runs", r.runs},
                          {"won", r.won},
                          {"deaths", r.deaths},
                          {"alliesLostMedian", Median(r.alliesLost)},
                          {"tokensPaidMedian", Median(r.tokensPaid)},
                          {"inPace", r.paceFault.empty()}};
            // Left out when no run was won: min_element on an empty list returns the end, which
            // must not be read.
            if (!r.winTimes.empty())
                level["firstWinSeconds"] = {{"min", *std::min_element(r.winTimes.begin(), r.winTimes.end())},
                                            {"median", Median(r.winTimes)},
                                            {"max", *std::max_element(r.winTimes.begin(), r.winTimes.end())}};
            if (!r.paceFault.empty()) level["outOfPace"] = r.paceFault;
            j["levels"].push_back(level);
            for (const auto& d : r.detail) j["runs"].push_back(ToJson(d));
        }
        std::printf("%s\n", j.dump(2).c_str());
    } else {
        std::printf("Balance: skill %s, seeds %llu-%llu, %d jobs; pace %s to %s to the first win\n",
                    std::string(autoplay::NameOf(skill)).c_str(), static_cast<unsigned long long>(o.seedFirst),
                    static_cast<unsigned long long>(o.seedLast), jobs, Clock(game.pace.minSeconds).c_str(),
                    Clock(game.pace.maxSeconds).c_str());
        std::printf("%-5s %-16s %4s %4s  %-22s %6s %11s %11s\n", "level", "name", "runs", "won",
                    "first win min/med/max", "deaths", "allies lost", "tokens paid");
        for (const LevelRow& r : rows) {
            std::string times = "-";
            if (!r.winTimes.empty())
                times = Clock(*std::min_element(r.winTimes.begin(), r.winTimes.end())) + " / " +
                        Clock(Median(r.winTimes)) + " / " +
                        Clock(*std::max_element(r.winTimes.begin(), r.winTimes.end()));
            // The name is padded and cut to 16 bytes, so a long one can't push the columns after
            // it out of line.
            std::printf("%-5d %-16.16s %4d %4d  %-22s %6d %11.1f %11.1f\n", r.level + 1, r.name.c_str(), r.runs, r.won,
                        times.c_str(), r.deaths, Median(r.alliesLost), Median(r.tokensPaid));
        }
        std::printf("(deaths: all runs together; allies lost and tokens paid: the median run)\n");
        for (const LevelRow& r : rows)
            if (!r.paceFault.empty()) std::printf("out of pace: %s\n", r.paceFault.c_str());
        std::printf("%s in %.1f s of wall time\n", allInPace ? "every level won within the pace" : "levels out of pace",
                    wall);
    }
    std::fflush(stdout);
    // A run that failed to start or to report also ends here as out of pace, because its error
    // became the row's fault.
    return allInPace ? engine::kExitDone : engine::kExitOutOfPace;
}

}  // namespace outpost::app
