#include "core/save_manager.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/log.h"
#include "platform/storage.h"

namespace fs = std::filesystem;

namespace outpost {
namespace {

// A saved game is 56 bytes plus the library name; anything this large is not one, and is not
// read into memory.
constexpr std::uintmax_t kMaxSaveFileBytes = 64 * 1024;

void RemoveStrayTempFile() {
    // Left by a save that was cut off before its rename; the real file is still the old one.
    std::error_code ec;
    const std::string tmp = SaveManager::TempPath();
    if (fs::exists(tmp, ec) && !fs::remove(tmp, ec) && ec)
        engine::Log::Warning("Could not remove the unfinished save " + tmp + ": " + ec.message());
}

// The file's bytes, or false with the reason.
bool ReadSaveFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = "it is not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        error = "its size cannot be read (" + ec.message() + ")";
        return false;
    }
    if (size > kMaxSaveFileBytes) {
        error = "it is " + std::to_string(size) + " bytes long, more than any saved game";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "it cannot be opened";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0) in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size || in.bad()) {
        error = "it cannot be read";
        return false;
    }
    // A file that grew while we read it is not the file we measured.
    if (in.peek() != std::ifstream::traits_type::eof()) {
        error = "it changed while it was read";
        return false;
    }
    return true;
}

}  // namespace

std::string SaveManager::Path() { return engine::Storage::PersistentDataPath() + filename + ext; }

std::string SaveManager::TempPath() { return Path() + ".tmp"; }

bool SaveManager::SaveGameData(SaveData data) {
    const std::string path = Path();
    const std::vector<std::uint8_t> bytes = EncodeSaveData(data);
    std::string error;
    if (!engine::Storage::WriteFileAtomic(path, bytes.data(), bytes.size(), &error)) {
        engine::Log::Error("Could not save the reached level " + std::to_string(data.lvl) + " to " + path + ": " + error +
                           "; the game goes on and saves again at the next completed level");
        return false;
    }
    return true;
}

SaveData SaveManager::LoadGameData() {
    RemoveStrayTempFile();
    const std::string path = Path();
    std::error_code ec;
    // A dangling link counts as a file: it is reported, not silently taken for a first run.
    if (!fs::exists(fs::symlink_status(path, ec))) return SaveData{};

    std::vector<std::uint8_t> bytes;
    std::string error;
    std::optional<SaveData> data;
    if (ReadSaveFile(path, bytes, error)) data = DecodeSaveData(bytes, &error);
    if (!data) {
        engine::Log::Error("The save file " + path + " is not a saved game (" + error +
                           "); starting at level 0, and the file is replaced when a level is completed");
        return SaveData{};
    }
    return *data;
}

}  // namespace outpost
