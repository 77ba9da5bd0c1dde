#pragma once
// Reading numbers written as text, the same on every toolchain.
#include <string_view>

namespace engine {

// The whole of `text` as a decimal floating-point number (as std::from_chars reads it: an
// optional '-', digits with an optional point and exponent, or inf / nan); false otherwise,
// `out` untouched. Independent of the C locale.
bool ParseDouble(std::string_view text, double& out);

}  // namespace engine
