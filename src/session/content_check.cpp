/*
 * Checks a content folder without installing anything and words the result as one line. Faults in
 * the publisher settings join the loader's in one list, so the verdict counts both together.
 */
#include "session/content_check.h"

#include <filesystem>
#include <set>

#include "content/publisher_settings_loader.h"

namespace outpost::session {
namespace {

std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

content::LoadResult CheckContentFolder(const std::string& dir, const content::ContentRegistry& registry) {
    content::LoadResult result = content::LoadContent(dir, registry);
    const std::string path = (std::filesystem::path(dir) / content::kPublisherSettingsFile).string();
    std::error_code ec;
    // A missing folder or settings file adds no fault here, and the error_code overloads give
    // false where the others would throw.
    if (std::filesystem::is_directory(dir, ec) && std::filesystem::exists(path, ec)) {
        content::ErrorSink sink(content::DisplayPath(path), result.errors);
        if (std::optional<std::string> text = content::ReadTextFile(path, sink))
            content::ParsePublisherSettings(*text, content::DisplayPath(path), result.errors);
    }
    return result;
}

std::string CheckVerdict(const std::string& dir, const content::LoadResult& result) {
    const std::string where = content::DisplayPath(dir);
    if (result.ok())
        return "outpost: " + where + " checks out: " + Count(result.content.levels.size(), "level", "levels") +
               ", 0 faults, " + Count(result.warnings.size(), "warning", "warnings");
    // A set counts each file once: two faults in one file and one in another read as "3 faults in
    // 2 files".
    std::set<std::string> files;
    for (const content::ContentError& e : result.errors) files.insert(e.file);
    return "outpost: " + where + ": " + Count(result.errors.size(), "fault", "faults") + " in " +
           Count(files.size(), "file", "files") + "; the game would not start";
}

}  // namespace outpost::session
