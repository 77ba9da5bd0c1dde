// The save file's bytes: writing and strict reading of the one MS-NRBF graph the game stores.
// Kept apart from the file handling so that the reader can be fuzzed on its own.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/save_manager.h"

namespace outpost {
namespace {

// A fault's words joined in one go (GCC 12 misreads the bounds of a chain of string additions).
std::string Words(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (std::string_view part : parts) s.append(part);
    return s;
}

// MS-NRBF record types and enumerations used by the save file.
constexpr std::uint8_t kSerializedStreamHeader = 0;
// The values from here to the primitive type are the tag bytes: the writer emits them and the
// reader demands them, so changing one makes existing saves unreadable.
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kBinaryLibrary = 12;
constexpr std::uint8_t kBinaryTypePrimitive = 0;
constexpr std::uint8_t kPrimitiveTypeInt32 = 8;

// Appears twice in the file, as the header's root id and as the class record's object id; the
// match is what makes the SaveData object the root of the graph.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
// Only the writer uses this id. The reader takes any positive id, as long as the class record
// repeats it.
constexpr std::int32_t kLibraryId = 2;
constexpr std::string_view kClassName = "SaveData";
constexpr std::string_view kMemberName = "lvl";

class Writer {
  public:
    void Byte(std::uint8_t b) { out.push_back(b); }
    // Low byte first, whatever the machine's own byte order: 1 becomes 01 00 00 00 and -1 becomes
    // FF FF FF FF. Shifting the unsigned copy keeps the sign out of it.
    void Int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    // The length goes out seven bits at a time, lowest first, with the top bit set on each byte
    // that has another after it: 300 gives AC 02. The loop tests at its end so that an empty
    // string still writes its single 0 byte.
    void String(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7Fu;
            n >>= 7;
            if (n) b |= 0x80u;
            out.push_back(b);
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> out;
};

// Reads front to back; the first fault is kept with the offset at which it was found.
class Reader {
  public:
    // The bytes are borrowed, not copied, so the buffer must outlive the reader and the string
    // views it hands out.
    explicit Reader(std::span<const std::uint8_t> b) : bytes(b) {}

    // Returns false so that a check can fail and return in one statement. The offset is taken from
    // pos at this moment, which is why callers move pos back to the start of a bad field first.
    bool Fail(std::string what) {
        if (error.empty()) error = "at byte " + std::to_string(pos) + ": " + std::move(what);
        return false;
    }
    // Cannot wrap below zero, because pos moves forward only after a check that enough bytes
    // remain.
    std::size_t left() const { return bytes.size() - pos; }

    bool Byte(std::uint8_t& v, const char* what) {
        if (left() < 1) return Fail(Words({"the file ends where ", what, " should be"}));
        v = bytes[pos++];
        return true;
    }
    bool Int32(std::int32_t& v, const char* what) {
        if (left() < 4) return Fail(Words({"the file ends inside ", what}));
        std::uint32_t u = 0;
        // Each byte is widened to 32 unsigned bits before the shift; as a plain int, a high byte
        // of 80 or more shifted by 24 would not fit.
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes[pos + i]) << (8 * i);
        pos += 4;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool ExpectByte(std::uint8_t want, const char* what) {
        const std::size_t at = pos;
        std::uint8_t v = 0;
        if (!Byte(v, what)) return false;
        if (v != want) {
            // Back to the start of the field, so the message names where the wrong value begins
            // and not the byte after it. A bad first byte is reported at byte 0.
            pos = at;
            return Fail(std::string(what) + " must be " + std::to_string(want) + ", found " + std::to_string(v));
        }
        return true;
    }
    bool ExpectInt32(std::int32_t want, const char* what) {
        const std::size_t at = pos;
        std::int32_t v = 0;
        if (!Int32(v, what)) return false;
        if (v != want) {
            pos = at;
            return Fail(std::string(what) + " must be " + std::to_string(want) + ", found " + std::to_string(v));
        }
        return true;
    }
    // A length-prefixed string: its byte count as a 7-bit varint (at most 5 bytes, at most
    // 2^31 - 1, shortest form), then that many bytes, all of which must be in the file.
    bool String(std::string_view& s, const char* what) {
        const std::size_t at = pos;
        std::uint64_t length = 0;
        int shift = 0;
        for (int i = 0;; ++i) {
            // Reached only when five bytes all had their continuation bit set; it bounds the loop
            // and keeps the shift at 28 or less.
            if (i == 5) {
                pos = at;
                return Fail(Words({"the length of ", what, " runs over 5 bytes"}));
            }
            std::uint8_t b = 0;
            if (!Byte(b, "a string length")) return false;
            // A last byte of 0 adds nothing to the length: 80 00 would mean the same as 00.
            // Refusing it leaves one accepted spelling per length.
            if (i > 0 && b == 0) {
                pos = at;
                return Fail(Words({"the length of ", what, " is not in its shortest form"}));
            }
            // Five groups of seven bits can hold 35 bits, so the sum is kept in 64 bits and the
            // range check below sees the true value.
            length |= static_cast<std::uint64_t>(b & 0x7Fu) << shift;
            shift += 7;
            if (!(b & 0x80u)) break;
        }
        if (length > 0x7FFFFFFFu) {
            pos = at;
            return Fail(Words({"the length of ", what, " is out of range"}));
        }
        // Must come before the view is made and pos is advanced; otherwise a large length would
        // reach past the buffer.
        if (length > left()) {
            pos = at;
            return Fail(Words({"the length of ", what, " (", std::to_string(length), ") is more than the ",
                               std::to_string(left()), " bytes left"}));
        }
        // A view into the file's bytes, with no allocation sized by the length that was read.
        s = std::string_view(reinterpret_cast<const char*>(bytes.data() + pos), static_cast<std::size_t>(length));
        pos += static_cast<std::size_t>(length);
        return true;
    }
    bool ExpectString(std::string_view want, const char* what) {
        const std::size_t at = pos;
        std::string_view s;
        if (!String(s, what)) return false;
        if (s != want) {
            pos = at;
            return Fail(std::string(what) + " must be \"" + std::string(want) + "\"");
        }
        return true;
    }

    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    std::string error;
};

// Reads the records in file order and stops at the first fault. The output is written only after
// the last check, so a failed read leaves it untouched.
bool Decode(Reader& r, SaveData& out) {
    // 1. SerializationHeaderRecord.
    if (!r.ExpectByte(kSerializedStreamHeader, "the header record type")) return false;
    if (!r.ExpectInt32(kRootId, "the root id")) return false;
    if (!r.ExpectInt32(kHeaderId, "the header id")) return false;
    if (!r.ExpectInt32(kMajorVersion, "the major version")) return false;
    if (!r.ExpectInt32(kMinorVersion, "the minor version")) return false;

    // 2. BinaryLibrary: any name, a positive id that the class record must refer to.
    if (!r.ExpectByte(kBinaryLibrary, "the library record type")) return false;
    // Remembered because Int32 moves past the id before its value is judged. The header takes 17
    // bytes and the record type one, so this is byte 18.
    const std::size_t libraryIdAt = r.pos;
    std::int32_t libraryId = 0;
    if (!r.Int32(libraryId, "the library id")) return false;
    if (libraryId <= 0) {
        r.pos = libraryIdAt;
        return r.Fail("the library id must be positive, found " + std::to_string(libraryId));
    }
    // Read only to step over it and check its length; the name itself is not compared with
    // anything.
    std::string_view libraryName;
    if (!r.String(libraryName, "the library name")) return false;

    // 3. ClassWithMembersAndTypes: the root object, a SaveData with one Int32 member "lvl".
    if (!r.ExpectByte(kClassWithMembersAndTypes, "the class record type")) return false;
    if (!r.ExpectInt32(kRootId, "the object id")) return false;
    if (!r.ExpectString(kClassName, "the class name")) return false;
    if (!r.ExpectInt32(1, "the member count")) return false;
    if (!r.ExpectString(kMemberName, "the member name")) return false;
    if (!r.ExpectByte(kBinaryTypePrimitive, "the member's binary type")) return false;
    if (!r.ExpectByte(kPrimitiveTypeInt32, "the member's primitive type")) return false;
    const std::size_t classLibraryAt = r.pos;
    std::int32_t classLibrary = 0;
    if (!r.Int32(classLibrary, "the class's library id")) return false;
    // Compared with the id this file declared, not with the writer's constant: 7 in both places is
    // accepted, 7 and 2 are not.
    if (classLibrary != libraryId) {
        r.pos = classLibraryAt;
        return r.Fail("the class refers to library " + std::to_string(classLibrary) +
                      ", but the file declares library " + std::to_string(libraryId));
    }

    // 4. The member value.
    std::int32_t lvl = 0;
    if (!r.Int32(lvl, "the value of lvl")) return false;

    // 5. MessageEnd, and nothing after it.
    if (!r.ExpectByte(kMessageEnd, "the end record type")) return false;
    if (r.left() != 0) return r.Fail(std::to_string(r.left()) + " bytes follow the end record");

    out.lvl = lvl;
    return true;
}

}  // namespace

// The order of writes must mirror the order of reads in Decode. With the 62-character library name
// the result is 118 bytes.
std::vector<std::uint8_t> SaveManager::EncodeSaveData(const SaveData& data) {
    Writer w;
    w.Byte(kSerializedStreamHeader);
    w.Int32(kRootId);
    w.Int32(kHeaderId);
    w.Int32(kMajorVersion);
    w.Int32(kMinorVersion);

    w.Byte(kBinaryLibrary);
    w.Int32(kLibraryId);
    w.String(LibraryName);

    w.Byte(kClassWithMembersAndTypes);
    w.Int32(kRootId);
    w.String(kClassName);
    w.Int32(1);
    w.String(kMemberName);
    w.Byte(kBinaryTypePrimitive);
    w.Byte(kPrimitiveTypeInt32);
    w.Int32(kLibraryId);

    w.Int32(data.lvl);
    w.Byte(kMessageEnd);
    // The buffer is a member of a local object, so without the move it would be copied.
    return std::move(w.out);
}

std::optional<SaveData> SaveManager::DecodeSaveData(std::span<const std::uint8_t> bytes, std::string* error) {
    Reader r(bytes);
    SaveData data;
    if (bytes.empty()) {
        r.Fail("the file is empty");
    } else if (Decode(r, data)) {
        return data;
    }
    // The caller's string is written only on failure, and may be left out by passing null.
    if (error) *error = std::move(r.error);
    return std::nullopt;
}

}  // namespace outpost
