#pragma once
// The debug log: information, warning and error lines. Tests capture lines and assert exact texts.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines are echoed to standard error unless echo is off (tests turn it off).
    static void SetEcho(bool echo);
    // Echoes only lines of `level` and above (headless runs show their errors and keep the rest
    // as counts in their summary).
    static void SetEchoFrom(LogLevel level);
    // Number of lines written at each level since the last ResetCounts.
    static std::size_t Count(LogLevel level);
    static void ResetCounts();
};

// Collects every line written while it lives (nesting allowed).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    std::size_t CountOf(std::string_view text) const;
    bool Contains(std::string_view text) const { return CountOf(text) > 0; }
    void Clear() { lines_.clear(); }

  private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* outer_;
};

}  // namespace engine
