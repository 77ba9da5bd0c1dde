#include "core/save_manager.h"

#include <filesystem>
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
    // Left by a save that was cut off before its rename; the real file is still the old one. A link
    // in its place (dangling or not) is removed itself, never what it points at.
    std::error_code ec;
    const std::string tmp = SaveManager::TempPath();
    if (fs::exists(fs::symlink_status(tmp, ec)) && !fs::remove(tmp, ec) && ec)
        engine::Log::Warning("Could not remove the unfinished save " + tmp + ": " + ec.message());
}

// The file's bytes, or false with the reason.
bool ReadSaveFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::optional<std::string> text = engine::Storage::ReadBoundedFile(path, kMaxSaveFileBytes, &error);
    if (!text) {
        error = "it " + error;
        return false;
    }
    bytes.assign(text->begin(), text->end());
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
        engine::Log::Error("Could not save the reached level " + std::to_string(data.lvl) + " to " + path + ": " +
                           error + "; the game goes on and saves again at the next completed level");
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
