/*
 * Keeps one steady-clock reading and later prints the milliseconds elapsed since it.
 */
#include "app/startup_report.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace outpost::app {
namespace {

// Holds the clock's epoch until marked, so reporting before that prints a meaningless time.
std::chrono::steady_clock::time_point gStart;

}  // namespace

void MarkProcessStart() { gStart = std::chrono::steady_clock::now(); }

void ReportFirstFrame() {
    const char* wanted = std::getenv("OUTPOST_STARTUP_REPORT");
    // A variable set to nothing counts as unset.
    if (!wanted || !*wanted) return;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gStart).count();
    std::fprintf(stderr, "outpost: first frame %.0f ms after start\n", ms);
}

}  // namespace outpost::app
