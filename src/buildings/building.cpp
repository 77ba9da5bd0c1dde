/*
 * Drives the contact tick and production timer that the concrete buildings share, and keeps
 * curTokens in step with the slot tokens shown. Ticks go to the buy zone until TickPurcase reports
 * the price paid, and from the next tick on to BuyZoneOpen. Nothing here sets isProgress: a
 * derived class turns it on, and Update then ends each cycle in ProgressFunc.
 */
#include "buildings/building.h"

#include <cstddef>
#include <utility>

#include "buildings/buy_zone.h"
#include "buildings/token_trigger.h"
#include "core/game_sound.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "hud/progress_bar.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"
#include "player/player_controller.h"

namespace outpost {

namespace {
void SetSlotShown(const std::vector<engine::Ref<engine::GameObject>>& tokens, std::int32_t slot, bool shown) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= tokens.size()) return;
    if (engine::GameObject* token = tokens[static_cast<std::size_t>(slot)].get()) token->SetActive(shown);
}
}  // namespace

void Building::Start() {
    if (buyZone) buyZone->Init();
    if (progressBar) progressBar->FillAmount(false);
    if (tokenStock) CreateTokens();
    // LevelRestart is virtual, so the event reaches the derived building's override through this
    // one registration.
    GlobalEventManager::OnLevelRestart.AddListener(this, &Building::LevelRestart);
}

void Building::PurchasedBuild() { isOpen = true; }

void Building::PlusToken() {
    if (curTokens >= maxSlots) return;
    // A building without slot tokens (the hospital counts its wounded here) only counts.
    SetSlotShown(tokens, curTokens, true);
    // Raised after showing, because the old count is the index of the first free slot: with 2
    // held, slot 2 appears and the count becomes 3. MinusToken mirrors this by lowering first.
    curTokens += 1;
}

void Building::OnTriggerStay(engine::Collider&) {
    // Inside the physics step deltaTime is the step's own time, so the pace does not depend on
    // the frame rate. The countdown keeps its remainder between visits.
    curTickRate -= engine::Time::deltaTime();
    if (curTickRate > 0.0f) return;
    curTickRate = GlobalVar::TokenFlyUnload;
    if (isOpen) {
        BuyZoneOpen();
    } else if (buyZone && buyZone->TickPurcase()) {
        PurchasedBuild();
    }
}

void Building::Update() {
    if (!isProgress) return;
    progressTimer += engine::Time::deltaTime();
    if (progressBar) progressBar->FillAmount(progressTimer, progressTime);
    if (progressTimer >= progressTime) {
        // Any overshoot is dropped. isProgress stays set, so another cycle follows unless
        // ProgressFunc clears it.
        progressTimer = 0.0f;
        if (progressBar) progressBar->FillAmount(false);
        ProgressFunc();
    }
}

void Building::MinusToken() {
    if (curTokens <= 0) return;
    curTokens -= 1;
    SetSlotShown(tokens, curTokens, false);
    UpdateSlotsText();
}

void Building::MinusAllTokens() {
    // An empty building returns before its label is rewritten, so a LevelRestart that needs fresh
    // text must call UpdateSlotsText itself.
    if (curTokens <= 0) return;
    for (std::int32_t i = 0; i < maxSlots; ++i) SetSlotShown(tokens, i, false);
    curTokens = 0;
    UpdateSlotsText();
}

bool Building::CheckTokens() const { return curTokens > 0; }

void Building::PlayReadySound(engine::Vector3 where) const {
    if (readySound) PlaySound(*readySound, where);
}

// callMethod is taken by value so that the coroutine owns it for the whole wait, even when the
// caller passed a temporary lambda.
engine::Routine Building::Delay(CallMethod callMethod, float delay) {
    co_await engine::Seconds{delay};
    if (callMethod) callMethod();
}

void Building::Restart() {
    isOpen = false;
    isProgress = false;
    if (buyZone) buyZone->Init();
    progressTimer = 0.0f;
    if (progressBar) progressBar->FillAmount(false);
    MinusAllTokens();
}

void Building::CreateTokens() {
    if (!tokenTemplate || !tokenPoint) {
        engine::Log::Error("Building '" + gameObject().name() +
                           "': keeps slot tokens but has no token template or token point; no slots are made");
        UpdateSlotsText();
        return;
    }
    // Entries are appended, so this must run once for index i to remain slot i. Slot 3 sits three
    // TokenOffsets above tokenPoint.
    for (std::int32_t i = 0; i < maxSlots; ++i) {
        const engine::Vector3 place =
            tokenPoint->position() + engine::Vector3(0.0f, GlobalVar::TokenOffset * static_cast<float>(i), 0.0f);
        engine::GameObject* token = world().Instantiate(*tokenTemplate, place, engine::Identity(), tokenPoint.get());
        tokens.emplace_back(token);
        // A slot token only shows what the building holds; the player must never collect it.
        if (auto* trigger = token->GetComponentInChildren<TokenTrigger>(true)) trigger->DeactivateTrigger();
        // Hiding comes after DeactivateTrigger, because the trigger's OnDisable switches the
        // volume back on for a token not yet marked as deactivated.
        token->SetActive(false);
    }
    UpdateSlotsText();
}

void Building::FlyToken() {
    if (curTokens >= maxSlots) return;
    PlayerController* player = ThePlayer();
    // The flight is given curTokens as the free slot's index, so it must start before PlusToken
    // raises the count. A refused unload changes nothing.
    if (!player || !player->UnloadToken(tokenPoint.get(), curTokens, GlobalVar::TokenFlyUnload, false, false)) return;
    // The label changes half-way through the flight; the slot is counted and shown at once.
    StartCoroutine(Delay([this] { UpdateSlotsText(); }, 0.5f * GlobalVar::TokenFlyUnload));
    PlusToken();
}

}  // namespace outpost
