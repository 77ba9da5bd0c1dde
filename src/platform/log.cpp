/*
 * Counts each line by level, copies it to the live captures and then echoes it to standard error
 * if its level passes. Echo settings therefore change neither counts nor captures. Captures form a
 * stack linked through outer_, with gCapture as the innermost.
 */
#include "platform/log.h"

#include <array>
#include <cstdio>

namespace engine {
namespace {
bool gEcho = true;
LogLevel gEchoFrom = LogLevel::Info;
std::array<std::size_t, 3> gCounts{};
LogCapture* gCapture = nullptr;
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    ++gCounts[static_cast<int>(level)];
    for (LogCapture* c = gCapture; c; c = c->outer_) c->lines_.push_back({level, std::string(text)});
    if (gEcho && level >= gEchoFrom)
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::SetEcho(bool echo) {
    gEcho = echo;
    // Drops any threshold: SetEcho(true) after SetEchoFrom(LogLevel::Error) prints information
    // lines again.
    gEchoFrom = LogLevel::Info;
}
void Log::SetEchoFrom(LogLevel level) {
    gEcho = true;
    gEchoFrom = level;
}
std::size_t Log::Count(LogLevel level) { return gCounts[static_cast<int>(level)]; }
void Log::ResetCounts() { gCounts = {}; }

LogCapture::LogCapture() : outer_(gCapture) { gCapture = this; }
// Captures must end in reverse order of creation, because this puts back the head saved at
// construction.
LogCapture::~LogCapture() { gCapture = outer_; }

std::size_t LogCapture::CountOf(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

}  // namespace engine
