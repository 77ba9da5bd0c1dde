#pragma once
// How deep a JSON text nests, found before it is parsed: the parser and everything that walks a
// parsed value recurse once per level, so a file of a few hundred kilobytes of "[[[[..." would
// otherwise run the game out of stack. No file the game reads needs more than a handful of levels.
#include <cstddef>
#include <optional>
#include <string_view>

namespace outpost::content {

// [levels] the deepest nesting of arrays and objects any JSON file of the game may have.
inline constexpr std::size_t kMaxJsonDepth = 64;

// The byte offset of the first "[" or "{" that opens level maxDepth + 1, or nullopt when the text
// never nests that deep. Brackets inside strings do not count; the text need not be valid JSON.
std::optional<std::size_t> FirstTooDeep(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

}  // namespace outpost::content
