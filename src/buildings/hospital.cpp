#include "buildings/hospital.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "hud/help_icon.h"
#include "hud/help_indicators.h"
#include "platform/log.h"
#include "platform/random.h"
#include "player/player_controller.h"
#include "units/units_manager.h"

namespace outpost {

namespace {
HelpIndicators* Indicators() { return UnitsManager::instance ? UnitsManager::instance->helpIndicators.get() : nullptr; }
}  // namespace

void Hospital::Start() {
    Building::Start();
    GlobalEventManager::OnPlayerLoadNewBody.AddListener(this, &Hospital::PlayerTakeNewBody);
    GlobalEventManager::OnPlayerUnloadNewBody.AddListener(this, &Hospital::PlayerUnloadAllBody);
    GlobalEventManager::OnPlayerDead.AddListener(this, &Hospital::PlayerUnloadAllBody);
}

void Hospital::PlayerTakeNewBody() {
    // One arrow however many wounded are carried.
    if (isActiveHelpIcon) return;
    isActiveHelpIcon = true;
    if (HelpIndicators* indicators = Indicators()) indicators->AddHospital(helpIcon.get());
}

void Hospital::PlayerUnloadAllBody() {
    if (!isActiveHelpIcon) return;
    isActiveHelpIcon = false;
    if (HelpIndicators* indicators = Indicators()) indicators->RemoveOther(helpIcon.get());
}

void Hospital::BuyZoneOpen() {
    PlayerController* player = ThePlayer();
    if (!player || !player->CheckAvailableBody()) return;
    if (static_cast<std::int32_t>(sicksSoldiers.size()) >= maxSlots) return;
    // The timer is not restarted by later arrivals: it runs on from where it is.
    isProgress = true;
    sicksSoldiers.push_back(player->UnloadBody(unloadPoint.get()));
    UpdateSlotsText();
    if (breathAnim && !breathAnim->isPlaying()) {
        breathAnim->Play();
        if (healField) healField->Play();
    }
}

void Hospital::ProgressFunc() {
    if (sicksSoldiers.empty()) {
        isProgress = false;
        return;
    }
    const SoldierClass healed = sicksSoldiers.back();
    if (spawnPositions.empty()) {
        engine::Log::Error("Hospital '" + gameObject().name() +
                           "': has no spawn positions; the healed soldier is not sent out");
    } else {
        const int index = engine::Random::Range(0, static_cast<int>(spawnPositions.size()));
        engine::Transform* at = spawnPositions[static_cast<std::size_t>(index)].get();
        if (UnitsManager* units = UnitsManager::instance.get(); units && at)
            units->SpawnSoldier(at->position(), healed);
        PlayReadySound(at ? at->position() : transform().position());
    }
    // One soldier of that class leaves, whoever of them arrived first.
    sicksSoldiers.erase(std::find(sicksSoldiers.begin(), sicksSoldiers.end(), healed));
    UpdateSlotsText();
    if (sicksSoldiers.empty()) {
        isProgress = false;
        if (breathAnim) breathAnim->Stop();
        if (healField) healField->Stop();
    }
}

void Hospital::UpdateSlotsText() {
    if (maxSlotsText)
        maxSlotsText->text = std::to_string(sicksSoldiers.size()) + GlobalVar::SlashString + std::to_string(maxSlots);
}

void Hospital::LevelRestart() {
    Restart();
    sicksSoldiers.clear();
    if (breathAnim) breathAnim->Stop();
    if (healField) healField->Stop();
    // The player starts the new level carrying nobody and the edge arrows of the last level are
    // gone: take the hospital's arrow down too, so the first wounded of the new level puts it up.
    PlayerUnloadAllBody();
    UpdateSlotsText();
}

}  // namespace outpost
