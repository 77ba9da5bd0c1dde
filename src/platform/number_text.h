#pragma once
// Reading numbers written as text, the same on every toolchain.
#include <string>
#include <string_view>

namespace engine {

// The whole of `text` as a decimal floating-point number (as std::from_chars reads it: an
// optional '-', digits with an optional point and exponent, or inf / nan); false otherwise,
// `out` untouched. Independent of the C locale.
bool ParseDouble(std::string_view text, double& out);

// A number for a message, as "%g" writes it: six significant digits, no trailing zeros
// ("0.5", "1e+06", "inf"). The same text a C++ stream writes by default.
std::string FormatNumber(double value);

}  // namespace engine
