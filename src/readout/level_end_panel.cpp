#include "readout/level_end_panel.h"

#include <cmath>
#include <cstdio>

#include "buildings/barracks.h"
#include "capture/fucking_flag.h"
#include "core/game_manager.h"
#include "core/global_event_manager.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/world.h"

namespace outpost {

void LevelEndPanel::Start() {
    GlobalEventManager::OnLevelRestart.AddListener(this, &LevelEndPanel::OnLevelRestart);
    GlobalEventManager::OnPlayerLoadNewBody.AddListener(this, &LevelEndPanel::OnPlayerLoadNewBody);
    if (panel) panel->SetActive(false);
}

bool LevelEndPanel::shown() const { return panel && panel->activeSelf(); }

void LevelEndPanel::OnLevelRestart() {
    startedAt_ = world().time();
    woundedCarried_ = 0;
    shownThisLevel_ = false;
    if (panel) panel->SetActive(false);
}

void LevelEndPanel::OnPlayerLoadNewBody() { ++woundedCarried_; }

void LevelEndPanel::Show() {
    shownThisLevel_ = true;
    std::int32_t made = 0;
    for (engine::GameObject* o : world().allObjects())
        if (o && engine::Object::IsLive(o->handle()))
            if (const auto* barracks = o->GetComponent<Barracks>()) made += barracks->curSoldiers;
    const int seconds = static_cast<int>(std::lround(world().time() - startedAt_));
    char line[160];
    std::snprintf(line, sizeof line, "Time %d:%02d\nSoldiers made %d\nWounded carried back %d", seconds / 60,
                  seconds % 60, made, woundedCarried_);
    detailsText_ = line;
    if (details) details->text = detailsText_;
    if (panel) panel->SetActive(true);
}

void LevelEndPanel::Update() {
    // The capture fills its image to 1 when the allied flag is up and the wait begins.
    if (!shownThisLevel_ && flag && flag->frontImage && flag->frontImage->fillAmount() >= 1.0f &&
        flag->frontImage->gameObject().activeInHierarchy())
        Show();
    if (!shown() || !engine::Input::GetKeyDown(engine::KeyCode::NextLevel)) return;
    // Sooner than the wait, never later: the next level is built now, which calls off the rest of
    // the capture's wait (its own build would come on top of this one otherwise).
    if (panel) panel->SetActive(false);
    if (GameManager::instance) GameManager::instance->LoadNextLevel();
}

}  // namespace outpost
