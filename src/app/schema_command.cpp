/*
 * Brings each schema file in the content's schema folder up to date with the rows built into the
 * game. Every file is read, has its row parts replaced in memory, and is written back only if the
 * text changed. A file that fails is reported and the others are still handled, with the failure
 * kept for the exit code.
 */
#include "app/schema_command.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "combat/weapon_kinds.h"
#include "content/content_files.h"
#include "content/row_schemas.h"
#include "platform/exit_code.h"
#include "platform/storage.h"
#include "scene/game_registry.h"

namespace outpost::app {

int RunWriteSchemas(const CommandLine& line) {
    const std::string dir = line.contentDir.value_or(content::DefaultContentDir()) + "/schema";
    const content::ContentRegistry rows = scene::GameRows();
    // 4 << 20 is 4,194,304 bytes, the most that is read of one file.
    constexpr std::size_t kMostSchemaBytes = 4 << 20;
    int code = engine::kExitDone;
    for (std::string_view file : content::kRowSchemaFiles) {
        const std::string path = dir + "/" + std::string(file);
        std::string error;
        const std::optional<std::string> text = engine::Storage::ReadBoundedFile(path, kMostSchemaBytes, &error);
        if (!text) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            code = engine::kExitBadInput;
            continue;
        }
        const std::string written = content::WithRowParts(*text, file, rows, WeaponKinds(), error);
        // An empty text means failure, with the reason in error.
        if (written.empty()) {
            std::fprintf(stderr, "%s\n", (dir + "/" + error).c_str());
            code = engine::kExitBadInput;
        } else if (written == *text) {
            // Equal text is not written, so the file stays untouched.
            std::printf("%s: follows the rows\n", path.c_str());
        } else if (!engine::Storage::WriteFileAtomic(path, written.data(), written.size(), &error)) {
            std::fprintf(stderr, "%s: cannot be written: %s\n", path.c_str(), error.c_str());
            code = engine::kExitBadInput;
        } else {
            std::printf("%s: its weapon, pool and building parts rewritten from the rows\n", path.c_str());
        }
    }
    // One failed file is enough for kExitBadInput, since later successes do not reset code.
    return code;
}

}  // namespace outpost::app
