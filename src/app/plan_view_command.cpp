#include "app/plan_view_command.h"

#include <cstdio>
#include <filesystem>

#include "app/command_line.h"
#include "app/level_plan.h"
#include "platform/exit_code.h"
#include "platform/log.h"
#include "render/font_atlas.h"
#include "session/content_check.h"

namespace outpost::app {

namespace fs = std::filesystem;

int RunPlanView(const CommandLine& line) {
    namespace content = outpost::content;
    engine::Log::SetEchoFrom(engine::LogLevel::Error);
    const std::string dir = line.contentDir.value_or(content::DefaultContentDir());
    const content::LoadResult checked = content::CheckContentFolder(dir, content::ContentRegistry::Game());
    if (!checked.ok()) {
        for (const auto& e : checked.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        std::fprintf(stderr, "%s\n", content::CheckVerdict(dir, checked).c_str());
        return engine::kExitBadInput;
    }
    const content::GameContent& game = checked.content;
    if (line.startLevel && *line.startLevel >= static_cast<std::int32_t>(game.levels.size())) {
        std::fprintf(stderr, "outpost: --level %d is past the last level (the content has %zu)\n", *line.startLevel,
                     game.levels.size());
        return engine::kExitBadInput;
    }
    std::string searched;
    const std::string fontPath = render::FontAtlas::FindFont(&searched);
    render::FontAtlas font;
    std::string error;
    if (fontPath.empty() || !font.Load(fontPath, &error)) {
        std::fprintf(stderr, "outpost: the plan's font was not found (looked in %s)%s%s\n", searched.c_str(),
                     error.empty() ? "" : ": ", error.c_str());
        return engine::kExitNoFont;
    }
    // One file, or every level into a folder, named after its level file.
    std::vector<std::pair<std::size_t, std::string>> plans;
    const std::string& target = line.designer.planPath;
    if (line.startLevel) {
        plans.emplace_back(static_cast<std::size_t>(*line.startLevel), target);
    } else {
        std::error_code ec;
        fs::create_directories(target, ec);
        if (!fs::is_directory(target, ec)) {
            std::fprintf(stderr, "outpost: --plan-view: %s is not a folder and cannot be made one\n", target.c_str());
            return engine::kExitScreenshotFailed;
        }
        for (std::size_t i = 0; i < game.levels.size(); ++i)
            plans.emplace_back(i, (fs::path(target) / (fs::path(game.levels[i].file).stem().string() + ".png")).string());
    }
    for (const auto& [index, path] : plans) {
        const render::PlanCanvas plan = DrawLevelPlan(game, index, font);
        if (!plan.WritePng(path, &error)) {
            std::fprintf(stderr, "outpost: --plan-view: %s\n", error.c_str());
            return engine::kExitScreenshotFailed;
        }
        std::printf("%s: level %zu, %s\n", path.c_str(), index + 1, game.levels[index].name.c_str());
    }
    return engine::kExitDone;
}

}  // namespace outpost::app
