#pragma once
// The arrows at the screen's edge. Owns 30 arrow objects; binds one to each registered HelpIcon
// and, once per frame while working, shows it at the border for things that are off screen.
#include <cstdint>
#include <vector>

#include "hud/help_icon.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/template.h"

namespace engine {
class Camera;
}

namespace outpost {

class HelpIndicators : public engine::Behaviour {
  public:
    static constexpr int kArrowCount = 30;

    engine::TemplatePtr helpIconTemplate;                    // the arrow for soldiers
    engine::TemplatePtr flagIconTemplate;                    // the arrow for the flag
    engine::TemplatePtr hospitalIconTemplate;                // the arrow for the hospital
    engine::TemplatePtr dropIconTemplate;                    // the arrow for the supply drop
    std::vector<engine::Ref<HelpIcon>> helpIcon;             // registered icons, in order of registration
    std::vector<engine::Ref<engine::GameObject>> helpIcons;  // the arrow objects, by slot
    std::int32_t number = 0;                                 // next soldier-arrow slot
    std::int32_t flagIndex = 0;                              // 27
    std::int32_t hospitalIndex = 0;                          // 28
    std::int32_t dropIndex = 0;                              // 29
    engine::Camera* _camera = nullptr;
    engine::Vector3 center{0.0f};
    float angle2 = 0.0f;  // [degrees] from the centre to the top-right corner
    engine::Vector3 targetPosOnScreen{0.0f};
    bool isWork = false;

    void Awake() override;
    // Room for this many icons at once, so that soldiers falling in numbers allocate nothing.
    void Reserve(std::size_t icons) { helpIcon.reserve(icons); }

    void Add(HelpIcon* icon);
    void Remove(HelpIcon* icon);
    void AddHospital(HelpIcon* icon);
    void AddDrop(HelpIcon* icon);
    void AddFlag(HelpIcon* icon);
    void RemoveOther(HelpIcon* icon);
    void StartWork();
    void StopWork();

    bool OnScreen(engine::Vector2 input) const;
    void CalculateArrowsHelpIndicator();

  private:
    // The screen's centre and the angle to its top-right corner, for the screen's current size.
    void MeasureScreen();
    void AddAt(HelpIcon* icon, int slot);
    // Arrows shown on one border closer than an arrow's width slide apart along it, so a crowd of
    // wounded far behind the player is a row of readable arrows, not one clump.
    void SpreadArrows();
    engine::Routine Calculate();
};

}  // namespace outpost
