#pragma once
// Runs the game executable with a command line, its data in a folder of its own, and returns what
// it printed on each stream, its exit code and how long it took.
#include <chrono>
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

// The hash=... of a summary line.
inline std::string HashOf(const std::string& summary) {
    const std::size_t at = summary.rfind("hash=");
    return at == std::string::npos ? std::string() : summary.substr(at + 5, 16);
}

}  // namespace outpost::testing
