#include "render/png_writer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#ifdef OUTPOST_HAS_ZLIB
#include <zlib.h>
#endif

namespace outpost::render {
namespace {

#ifdef OUTPOST_HAS_ZLIB
// zlib's deflate packs a frame of grass and noise about a third smaller than stb's own. The
// buffer is malloc'ed because stb frees it with free(). Level 6: level 9 is several times slower
// for a few percent.
unsigned char* ZlibCompress(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(length), 6) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}
#endif

}  // namespace
}  // namespace outpost::render

#ifdef OUTPOST_HAS_ZLIB
#define STBIW_ZLIB_COMPRESS outpost::render::ZlibCompress
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace outpost::render {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        if (error) *error = "no picture to write to " + path;
        return false;
    }
    std::error_code ec;
    const std::filesystem::path p(path);
    if (p.has_parent_path() && !std::filesystem::is_directory(p.parent_path(), ec)) {
        if (error)
            *error =
                "cannot write the screenshot " + path + ": the folder " + p.parent_path().string() + " does not exist";
        return false;
    }
    // A frame has nothing behind it: colour only, a quarter less to pack than with alpha.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgb(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    // Rows predicted from their neighbours suit flat colour; the ground's fine grain packs better
    // unpredicted. Both are tried and the smaller kept.
    int bestLength = 0;
    unsigned char* best = nullptr;
    for (int filter : {-1, 0}) {
        stbi_write_force_png_filter = filter;
        int length = 0;
        unsigned char* png = stbi_write_png_to_mem(rgb.data(), width * 3, width, height, 3, &length);
        if (png && (!best || length < bestLength)) {
            std::free(best);
            best = png;
            bestLength = length;
        } else {
            std::free(png);
        }
    }
    stbi_write_force_png_filter = -1;
    bool written = false;
    if (best) {
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            written =
                std::fwrite(best, 1, static_cast<std::size_t>(bestLength), f) == static_cast<std::size_t>(bestLength);
            written = std::fclose(f) == 0 && written;
        }
        std::free(best);
    }
    if (!written) {
        if (error) *error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace outpost::render
