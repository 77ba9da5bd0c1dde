#include "hud/help_indicators.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/maths/portable_math.h"
#include "platform/storage.h"
#include "platform/ui/ui.h"
#include "platform/world.h"

namespace outpost {

void HelpIndicators::Awake() {
    _camera = engine::Camera::main();
    number = 0;
    helpIcons.assign(kArrowCount, nullptr);
    // Registering an arrow happens mid-level (a fall, a drop put down): room for one per arrow
    // object now, so that it allocates nothing then.
    helpIcon.reserve(kArrowCount);
    flagIndex = kArrowCount - 3;
    hospitalIndex = kArrowCount - 2;
    dropIndex = kArrowCount - 1;
    auto make = [this](const engine::TemplatePtr& t, int slot) {
        engine::GameObject* arrow =
            t ? world().Instantiate(*t, &transform()) : world().CreateGameObject("Arrow", &transform());
        arrow->SetActive(false);
        helpIcons[slot] = arrow;
    };
    for (int i = 0; i < flagIndex; ++i) make(helpIconTemplate, i);
    make(flagIconTemplate, flagIndex);
    make(hospitalIconTemplate, hospitalIndex);
    make(dropIconTemplate, dropIndex);
}

void HelpIndicators::AddAt(HelpIcon* icon, int slot) {
    if (!icon) return;
    helpIcon.push_back(icon);
    // More fallen soldiers than soldier arrows share the last one rather than reach past the set.
    slot = std::clamp(slot, 0, kArrowCount - 1);
    icon->Init(helpIcons[slot].get());
}

void HelpIndicators::Add(HelpIcon* icon) {
    AddAt(icon, std::min(number, flagIndex - 1));
    number += 1;
}

void HelpIndicators::Remove(HelpIcon* icon) {
    if (!icon) return;
    icon->Off();
    auto it = std::find(helpIcon.begin(), helpIcon.end(), engine::Ref<HelpIcon>(icon));
    if (it != helpIcon.end()) helpIcon.erase(it);
    number -= 1;
}

void HelpIndicators::AddHospital(HelpIcon* icon) { AddAt(icon, hospitalIndex); }
void HelpIndicators::AddDrop(HelpIcon* icon) { AddAt(icon, dropIndex); }
void HelpIndicators::AddFlag(HelpIcon* icon) { AddAt(icon, flagIndex); }

void HelpIndicators::RemoveOther(HelpIcon* icon) {
    if (!icon) return;
    icon->Off();
    auto it = std::find(helpIcon.begin(), helpIcon.end(), engine::Ref<HelpIcon>(icon));
    if (it != helpIcon.end()) helpIcon.erase(it);
}

void HelpIndicators::StartWork() {
    number = 0;
    MeasureScreen();
    // A level is often left and the next one loaded in the same frame: end the last level's
    // routine here, or every level would add one more that never ends.
    StopAllCoroutines();
    if (gameObject().activeInHierarchy()) StartCoroutine(Calculate());
}

void HelpIndicators::MeasureScreen() {
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    center = {W * 0.5f, H * 0.5f, 0.0f};
    angle2 = engine::maths::Atan2(H - center.y, W - center.x) * 57.29578f;
}

void HelpIndicators::StopWork() {
    isWork = false;
    for (auto& icon : helpIcon)
        if (icon) icon->Off();
    helpIcon.clear();
}

engine::Routine HelpIndicators::Calculate() {
    isWork = true;
    while (isWork) {
        CalculateArrowsHelpIndicator();
        co_await engine::NextFrame{};
    }
}

bool HelpIndicators::OnScreen(engine::Vector2 input) const {
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    return input.x >= 0.0f && input.x <= W && input.y >= 0.0f && input.y <= H;
}

void HelpIndicators::CalculateArrowsHelpIndicator() {
    if (!_camera) _camera = engine::Camera::main();
    if (!_camera) return;
    // A window resized or a phone turned during the level moves the screen's centre.
    MeasureScreen();
    for (std::size_t i = 0; i < helpIcon.size(); ++i) {
        HelpIcon* icon = helpIcon[i].get();
        if (!icon) continue;  // its owner is gone (a level was replaced under it)
        targetPosOnScreen = _camera->WorldToScreenPoint(icon->transform().position());
        if (OnScreen({targetPosOnScreen.x, targetPosOnScreen.y})) {
            icon->Off();
        } else {
            icon->On();
            icon->MovingArrow(center, targetPosOnScreen, angle2);
        }
    }
    SpreadArrows();
}

void HelpIndicators::SpreadArrows() {
    const float W = static_cast<float>(engine::Screen::width()), H = static_cast<float>(engine::Screen::height());
    const engine::Canvas* canvas = gameObject().GetComponent<engine::Canvas>();
    const float scale = canvas ? canvas->ScaleFor(engine::Screen::width(), engine::Screen::height()) : 1.0f;
    constexpr float kArrowWidth = 80.0f;  // [interface units] an arrow's disc with a little air
    const float gap = kArrowWidth * scale;
    struct Shown {
        HelpIcon* icon;
        float along;  // the place along its border [pixels]
    };
    std::array<Shown, 32> row{};  // more than the arrow slots; nothing allocated per frame
    for (int edge = 0; edge < 4; ++edge) {
        const bool across = edge == 1 || edge == 3;  // top and bottom run along x
        std::size_t n = 0;
        for (const auto& ref : helpIcon) {
            HelpIcon* icon = ref.get();
            if (!icon || !icon->arrowObject || !icon->arrowObject->activeSelf() || icon->arrowEdge() != edge) continue;
            if (n == row.size()) break;
            const engine::Vector2 p = icon->arrowPlace();
            // Insertion by place, so the order along the border stays the targets' order.
            std::size_t at = n++;
            const float along = across ? p.x : p.y;
            while (at > 0 && row[at - 1].along > along) {
                row[at] = row[at - 1];
                --at;
            }
            row[at] = {icon, along};
        }
        if (n < 2) continue;
        const float lo = 0.5f * gap, hi = (across ? W : H) - 0.5f * gap;
        for (std::size_t i = 1; i < n; ++i) row[i].along = std::max(row[i].along, row[i - 1].along + gap);
        row[n - 1].along = std::min(row[n - 1].along, hi);
        for (std::size_t i = n - 1; i-- > 0;) row[i].along = std::min(row[i].along, row[i + 1].along - gap);
        for (std::size_t i = 0; i < n; ++i) {
            const float along = std::max(row[i].along, lo);
            const engine::Vector2 p = row[i].icon->arrowPlace();
            const engine::Vector2 to = across ? engine::Vector2(along, p.y) : engine::Vector2(p.x, along);
            if (to != p) row[i].icon->MoveArrowTo(to);
        }
    }
}

}  // namespace outpost
