#pragma once
// What the player gets for a won level: once the allied flag is up (the banner says "Level N
// complete"), a panel with the time it took, the soldiers the barracks made and the wounded the player carried back,
// for the few seconds the game waits before the next level. Its "Next level" button (the NextLevel key) goes on at
// once; without a press the game goes on when it always does.
#include <cstdint>
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui/ui.h"

namespace outpost {

class FuckingFlag;

class LevelEndPanel : public engine::Behaviour {
  public:
    // The name of the button's element, which the window's pointer presses.
    static inline const std::string ButtonName = "NextLevelButton";

    engine::Ref<FuckingFlag> flag;  // its capture fill tells when the flag is up
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> details;  // the banner over it says which level was won

    void Start() override;
    void Update() override;

    bool shown() const;
    // The lines of the details, for tests: time, soldiers made, wounded carried.
    const std::string& detailsText() const { return detailsText_; }

  private:
    void OnLevelRestart();
    void OnPlayerLoadNewBody();
    void Show();

    double startedAt_ = 0.0;  // [seconds of game time] the level's build
    std::int32_t woundedCarried_ = 0;
    bool shownThisLevel_ = false;
    std::string detailsText_;
};

}  // namespace outpost
