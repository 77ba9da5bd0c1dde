#pragma once
// PNG files of rendered frames.
#include <cstdint>
#include <string>
#include <vector>

namespace outpost::render {

// Writes RGBA pixels (top row first) to `path`; false with a reason when the file cannot be made.
// The alpha channel is written opaque: a frame has nothing behind it.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error);

}  // namespace outpost::render
