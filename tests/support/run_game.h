#pragma once
// Runs the game executable with a command line (and, before it, environment settings or a wrapper
// such as xvfb-run) and returns its exit code and everything it printed.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace outpost::testing {

struct CombinedRun {
    int exitCode = -1;   // -1 when it did not exit by itself
    std::string output;  // standard output and standard error together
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

}  // namespace outpost::testing
