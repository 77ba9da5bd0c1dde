#include "platform/number_text.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

bool ParseDouble(std::string_view text, double& out) {
#if defined(__EMSCRIPTEN__)
    // The browser build's C++ library reads integers only with from_chars; strtod takes more
    // forms than from_chars (leading blanks, '+', hexadecimal), which are turned away first.
    // The page never sets a locale, so strtod reads '.' as the point.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+') return false;
    const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || (errno == ERANGE && std::isinf(v))) return false;
    out = v;
    return true;
#else
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = v;
    return true;
#endif
}

std::string FormatNumber(double value) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%g", value);
    return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace engine
