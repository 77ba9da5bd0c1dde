/*
 * Draws one level or all of them as PNG plans, from content that has passed its check first. The
 * font is loaded once and shared by the plans. The levels to draw are gathered as pairs of index
 * and path, so that a single loop draws and writes both kinds of request.
 */
#include "app/plan_view_command.h"

#include <cstdio>
#include <filesystem>

#include "app/check_command.h"
#include "app/command_line.h"
#include "app/level_plan.h"
#include "platform/exit_code.h"
#include "platform/log.h"
#include "render/font_atlas.h"
#include "session/content_check.h"

namespace outpost::app {

namespace fs = std::filesystem;

int RunPlanView(const CommandLine& line) {
    const std::optional<content::LoadResult> checked = CheckedContentFor(line);
    if (!checked) return engine::kExitBadInput;
    const content::GameContent& game = checked->content;
    std::string searched;
    const std::string fontPath = render::FontAtlas::FindFont(&searched);
    render::FontAtlas font;
    std::string error;
    // An empty path skips Load and leaves error empty, so the message then names only the places
    // searched; a font that was found but failed to load adds its reason after a colon.
    if (fontPath.empty() || !font.Load(fontPath, &error)) {
        std::fprintf(stderr, "outpost: the plan's font was not found (looked in %s)%s%s\n", searched.c_str(),
                     error.empty() ? "" : ": ", error.c_str());
        return engine::kExitNoFont;
    }
    // One file, or every level into a folder, named after its level file.
    std::vector<std::pair<std::size_t, std::string>> plans;
    const std::string& target = line.designer.planPath;
    if (line.startLevel) {
        // startLevel counts from 0 here and target is the file itself.
        plans.emplace_back(static_cast<std::size_t>(*line.startLevel), target);
    } else {
        std::error_code ec;
        fs::create_directories(target, ec);
        // Decides alone, whatever create_directories reported: a folder that already exists is
        // fine, a plain file at that path is not.
        if (!fs::is_directory(target, ec)) {
            std::fprintf(stderr, "outpost: --plan-view: %s is not a folder and cannot be made one\n", target.c_str());
            return engine::kExitScreenshotFailed;
        }
        for (std::size_t i = 0; i < game.levels.size(); ++i)
            plans.emplace_back(i,
                               (fs::path(target) / (fs::path(game.levels[i].file).stem().string() + ".png")).string());
    }
    for (const auto& [index, path] : plans) {
        const render::PlanCanvas plan = DrawLevelPlan(game, index, font);
        // The first failure ends the command; plans written before it stay on disk.
        if (!plan.WritePng(path, &error)) {
            std::fprintf(stderr, "outpost: --plan-view: %s\n", error.c_str());
            return engine::kExitScreenshotFailed;
        }
        // Levels are printed counting from 1, so index 0 shows as level 1.
        std::printf("%s: level %zu, %s\n", path.c_str(), index + 1, game.levels[index].name.c_str());
    }
    return engine::kExitDone;
}

}  // namespace outpost::app
