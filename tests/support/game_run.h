#pragma once
// Runs the game executable with a command line and returns its exit code and what it printed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "support/test_data_dir.h"

namespace outpost::testing {

struct GameRun {
    int exitCode = -1;
    std::string out, err;
    double seconds = 0.0;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `prefix` goes before the executable (xvfb-run for a window run).
inline GameRun RunGame(const std::string& args, const std::string& prefix = "") {
    TestDataDir data("outpost-game-run");
    const std::filesystem::path out = data.path() / "stdout.txt", err = data.path() / "stderr.txt";
    const std::string command = prefix + " '" + OUTPOST_BINARY + "' " + args + " --data-dir '" +
                                (data.path() / "save").string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    GameRun r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
}

// The same without a data folder of its own, for runs that name one or need none: standard output
// and standard error together, as a terminal shows them.
struct CombinedRun {
    int exitCode = -1;  // -1 when it did not exit by itself
    std::string output;
};

inline CombinedRun RunCombined(const std::string& args, const std::string& prefix = "") {
    const std::string command = prefix + " '" + OUTPOST_BINARY + "' " + args + " 2>&1";
    CombinedRun r;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p)) r.output += buf;
        const int status = ::pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return r;
}

// The hash=... of a summary line.
inline std::string HashOf(const std::string& summary) {
    const std::size_t at = summary.rfind("hash=");
    return at == std::string::npos ? std::string() : summary.substr(at + 5, 16);
}

}  // namespace outpost::testing
