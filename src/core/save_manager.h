#pragma once
// The one value kept between runs, the reached level index, in dat.sm inside the persistent data
// folder. The file is a single object graph in the MS-NRBF binary serialisation format whose root
// is one SaveData (56 + N bytes, N the length of the library name):
//   SerializationHeaderRecord  0 | RootId 1 | HeaderId -1 | Major 1 | Minor 0          17 bytes
//   BinaryLibrary              12 | LibraryId 2 | LibraryName (7-bit length + UTF-8)   6 + N
//   ClassWithMembersAndTypes   5 | ObjectId 1 | "SaveData" | 1 member "lvl" |
//                              BinaryType 0 (Primitive) | PrimitiveType 8 (Int32) | LibraryId 2   28
//   the Int32 value of lvl                                                            4
//   MessageEnd                 11                                                     1
// The reader accepts exactly this shape (any library name) and nothing else; it never resolves
// types by name.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace outpost {

struct SaveData {
    std::int32_t lvl = 0;  // index of the level template to play next
    bool operator==(const SaveData&) const = default;
};

class SaveManager {
  public:
    SaveManager() = delete;

    static inline std::string filename = "/dat";  // with the leading path separator
    static inline std::string ext = ".sm";
    // Module name written into the BinaryLibrary record.
    static inline const std::string LibraryName = "Outpost, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    // engine::Storage::PersistentDataPath() + filename + ext.
    static std::string Path();
    // Path() + ".tmp": where a save is written before it replaces the file.
    static std::string TempPath();

    // Replaces the save file with `data`, never leaving a half-written file behind (temp file in
    // the same folder, flushed to disk, renamed over the old one). On failure writes one error
    // line to the log, leaves the old file as it was and returns false.
    static bool SaveGameData(SaveData data);
    // No file: lvl 0, silently. A file that is not exactly a saved SaveData: one error line, lvl 0,
    // the file left as it is (the next completed level replaces it). Removes a temp file that a
    // crash in the middle of a save left behind.
    static SaveData LoadGameData();

    // The file's bytes for `data`.
    static std::vector<std::uint8_t> EncodeSaveData(const SaveData& data);
    // Reads the bytes of a save file; nullopt when they are not exactly one SaveData graph of the
    // shape above, with the reason (and byte offset) in *error when error is given. Pure: no I/O.
    static std::optional<SaveData> DecodeSaveData(std::span<const std::uint8_t> bytes, std::string* error);
};

}  // namespace outpost
