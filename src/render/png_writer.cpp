#include "render/png_writer.h"

#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace outpost::render {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        if (error) *error = "no picture to write to " + path;
        return false;
    }
    std::error_code ec;
    const std::filesystem::path p(path);
    if (p.has_parent_path() && !std::filesystem::is_directory(p.parent_path(), ec)) {
        if (error) *error = "cannot write the screenshot " + path + ": the folder " + p.parent_path().string() + " does not exist";
        return false;
    }
    std::vector<std::uint8_t> opaque(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(width) * height * 4));
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4)) {
        if (error) *error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace outpost::render
