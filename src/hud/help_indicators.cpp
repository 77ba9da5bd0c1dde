#include "hud/help_indicators.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/maths/portable_math.h"
#include "platform/storage.h"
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
}

}  // namespace outpost
