#include "capture/fucking_flag.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/game_haptics.h"
#include "core/game_sound.h"
#include "core/global_event_manager.h"
#include "core/level_manager.h"
#include "hud/help_icon.h"
#include "hud/help_indicators.h"
#include "capture/win_trigger.h"
#include "platform/time.h"
#include "units/units_manager.h"

namespace outpost {

const int FuckingFlag::MainTex = engine::Material::PropertyToID("_MainTex");

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

HelpIndicators* Indicators() { return UnitsManager::instance ? UnitsManager::instance->helpIndicators.get() : nullptr; }

}  // namespace

void FuckingFlag::Start() {
    GlobalEventManager::OnLevelComplete.AddListener(this, &FuckingFlag::ShowWinTrigger);
    GlobalEventManager::OnLevelRestart.AddListener(this, &FuckingFlag::LevelRestart);
    if (flagTrans) flagStartPosition = flagTrans->position();
}

void FuckingFlag::ShowWinTrigger() {
    PlaySoundFlat(GameSound::BattleWon);
    if (winParent) winParent->SetActive(true);
    if (HelpIndicators* indicators = Indicators()) indicators->AddFlag(helpIcon.get());
}

void FuckingFlag::StartCapture() {
    PlaySound(GameSound::FlagCapture, flagTrans ? flagTrans->position() : transform().position());
    engine::Vibration::Pulse(kFlagCapturePulseMs);
    StartCoroutine(Capture());
}

void FuckingFlag::LevelRestart() {
    // The player is not protected during a capture: a shell that kills him there brings the level
    // again 3 seconds later. The capture must not go on in that level, swapping the flag and
    // building the next level on top of the new attempt. The interrupted capture leaves the flag
    // where a finished one would: up, at upFlagY.
    if (isCapturing) {
        isCapturing = false;
        StopAllCoroutines();
        flagStartPosition.y = upFlagY;
    }
    Restart();
}

void FuckingFlag::Restart() {
    if (!winParent || !winParent->activeInHierarchy()) return;
    if (frontImage) frontImage->setFillAmount(0.0f);
    ShowFlag(0);
    if (flagTrans) flagTrans->setPosition(flagStartPosition);
    winParent->SetActive(false);
    if (winTrigger) winTrigger->ActivateTrigger();
    if (HelpIndicators* indicators = Indicators()) indicators->RemoveOther(helpIcon.get());
}

void FuckingFlag::PlaceFlag(float y) {
    flagStartPosition.y = y;
    if (flagTrans) flagTrans->setPosition(engine::Vector3(flagStartPosition.x, y, flagStartPosition.z));
}

void FuckingFlag::ShowFlag(std::size_t index) {
    // Fewer textures than the two flags leave the material as it is rather than read past the list.
    if (flagMaterial && index < flags.size()) flagMaterial->SetTexture(MainTex, flags[index]);
}

engine::Routine FuckingFlag::Capture() {
    // A quarter of the capture per second: 2 seconds down, 2 seconds up.
    float timer = 0.0f;
    isCapturing = true;
    if (flagTrans) flagStartPosition = flagTrans->position();

    // Lowering: the first pass runs in the frame of the touch.
    while (timer < 0.5f) {
        timer += engine::Time::deltaTime() * 0.25f;
        if (frontImage) frontImage->setFillAmount(timer);
        PlaceFlag(upFlagY * (1.0f - Clamp01(2.0f * timer)));
        co_await engine::NextFrame();
    }
    timer = 0.5f;
    if (frontImage) frontImage->setFillAmount(0.5f);
    ShowFlag(1);

    // Raising the allied flag, starting in the same frame as the swap.
    while (timer < 1.0f) {
        timer += engine::Time::deltaTime() * 0.25f;
        if (frontImage) frontImage->setFillAmount(timer);
        PlaceFlag(upFlagY * Clamp01(2.0f * (timer - 0.5f)));
        co_await engine::NextFrame();
    }
    if (frontImage) frontImage->setFillAmount(1.0f);
    if (winParticle) winParticle->Play();
    PlaySoundFlat(GameSound::LevelWon);
    co_await engine::Seconds(5.0f);

    // From here the level change is the capture's own: its restart event must not call it off.
    isCapturing = false;
    Restart();
    if (GameManager::instance && GameManager::instance->levelManager)
        GameManager::instance->levelManager->LoadNextLevel();
}

}  // namespace outpost
