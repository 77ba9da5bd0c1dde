// The interface at the phone sizes players hold, upright and on its side: every element of the HUD
// (the balance bar and its two badges, the tokens carried, the level's label, the banner, the first
// steps' hint, the pause button) and every sign over a buy zone lies inside the screen, none lies on
// another, every text keeps its size against the screen's short side (24 pixels at 720), and on its
// side the level's label keeps to the bar's row, off the field. Laid
// out as the renderer lays it out; no display needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "platform/ui/ui.h"
#include "render/pause_button.h"
#include "session/game_session.h"
#include "support/shipped_game.h"

namespace {

using engine::Vector4;

struct Box {
    std::string name;
    Vector4 r;  // x, y, w, h [pixels]
};

bool Overlap(const Vector4& a, const Vector4& b) {
    constexpr float kTouch = 0.5f;  // edges that meet do not count
    return a.x + kTouch < b.x + b.z && b.x + kTouch < a.x + a.z && a.y + kTouch < b.y + b.w && b.y + kTouch < a.y + a.w;
}

Vector4 Union(const Vector4& a, const Vector4& b) {
    if (a.z <= 0.0f || a.w <= 0.0f) return b;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.z, b.x + b.z), y1 = std::max(a.y + a.w, b.y + b.w);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Every drawn part under `t` (itself included) while active: its box, and each text's pixel size.
void Collect(const engine::Transform& t, Vector4& box, std::vector<std::pair<std::string, float>>& texts, float scale) {
    if (!t.gameObject().activeInHierarchy()) return;
    const auto* rt = t.gameObject().GetComponent<engine::RectTransform>();
    const auto* text = t.gameObject().GetComponent<engine::Text>();
    const bool drawn = t.gameObject().GetComponent<engine::Image>() || text;
    if (rt && drawn) box = Union(box, rt->screenRect());
    if (text && !text->text.empty()) texts.emplace_back(t.gameObject().name(), text->fontSize * scale);
    for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i), box, texts, scale);
}

const engine::Transform* Find(const engine::Transform& t, const std::string& name) {
    if (t.gameObject().name() == name) return &t;
    for (int i = 0; i < t.childCount(); ++i)
        if (const engine::Transform* f = Find(*t.GetChild(i), name)) return f;
    return nullptr;
}

TEST(HudLayout, NothingOverlapsOrLeavesTheScreenAtEveryPhoneSize) {
    outpost::testing::ShippedGame game(1, "outpost-hud-layout");
    auto& session = game.session;
    ASSERT_TRUE(session);
    session->SetAutoPlay();

    struct Size {
        int w, h;
    };
    // Phones at pixel ratios 1 to 3, upright and on their side.
    std::vector<Size> sizes;
    for (const Size s :
         {Size{360, 640}, Size{390, 844}, Size{780, 1688}, Size{1170, 2532}, Size{720, 1280}, Size{1080, 2400}}) {
        sizes.push_back(s);
        sizes.push_back({s.h, s.w});
    }
    // The moments: the level's title banner over the intro, then the first steps' hint in play.
    const std::vector<const char*> overlayNames = {"WinBar",    "AlliedCount", "EnemyCount",    "TokensCarried",
                                                   "LevelText", "Banner",      "FirstStepsHint"};
    for (const double at : {1.0, 8.0}) {
        session->StepSeconds(at - session->world().time());
        for (const Size s : sizes) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " at " + std::to_string(at) + " s");
            engine::Screen::SetSize(s.w, s.h);
            session->StepSeconds(1.0 / 60.0);
            engine::UiRegistry::Layout(s.w, s.h);
            const float shortSide = static_cast<float>(std::min(s.w, s.h));
            std::vector<Box> overlay, signs;
            std::vector<std::pair<std::string, float>> texts;
            for (const engine::Canvas* canvas : engine::UiRegistry::canvases()) {
                if (!canvas || !canvas->gameObject().activeInHierarchy() || !canvas->visible()) continue;
                const float scale = canvas->ScaleFor(s.w, s.h);
                if (canvas->mode == engine::Canvas::Mode::ScreenOverlay) {
                    for (const char* name : overlayNames) {
                        const engine::Transform* t = Find(canvas->transform(), name);
                        if (!t) continue;
                        Vector4 box(0.0f);
                        Collect(*t, box, texts, scale);
                        if (box.z > 0.0f) overlay.push_back({name, box});
                    }
                } else if (canvas->keepOnScreen) {
                    // A sign whose point is on the screen; one leaving it may be cut by the edge.
                    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(
                        canvas->transform().position(), static_cast<float>(s.w), static_cast<float>(s.h));
                    if (p.x < 0 || p.x > s.w || p.y < 0 || p.y > s.h) continue;
                    Vector4 box(0.0f);
                    Collect(canvas->transform(), box, texts, scale);
                    if (box.z > 0.0f) signs.push_back({canvas->gameObject().name(), box});
                }
            }
            outpost::render::PauseButton pause;
            pause.Layout(s.w, s.h);
            overlay.push_back({"PauseButton", pause.rect()});
            EXPECT_GE(overlay.size(), 6u);

            for (const auto* list : {&overlay, &signs}) {
                for (const Box& b : *list) {
                    EXPECT_GE(b.r.x, -0.5f) << b.name;
                    EXPECT_GE(b.r.y, -0.5f) << b.name;
                    EXPECT_LE(b.r.x + b.r.z, s.w + 0.5f) << b.name;
                    EXPECT_LE(b.r.y + b.r.w, s.h + 0.5f) << b.name;
                }
                for (std::size_t i = 0; i < list->size(); ++i)
                    for (std::size_t j = i + 1; j < list->size(); ++j)
                        EXPECT_FALSE(Overlap((*list)[i].r, (*list)[j].r))
                            << (*list)[i].name << " lies on " << (*list)[j].name;
            }
            // On its side the picture holds less of the field's depth and its top shows the lines:
            // the level's label keeps to the bar's row there, no lower than the badges.
            if (s.w > s.h) {
                const auto box = [&](const char* name) {
                    for (const Box& b : overlay)
                        if (b.name == name) return b.r;
                    ADD_FAILURE() << name << " is not shown";
                    return Vector4(0.0f);
                };
                EXPECT_GE(box("LevelText").y, box("EnemyCount").y - 0.5f);
            }
            for (const auto& [name, pixels] : texts) EXPECT_GE(pixels, 24.0f * shortSide / 720.0f - 0.01f) << name;
        }
    }
    engine::Screen::SetSize(720, 1280);
}

}  // namespace
