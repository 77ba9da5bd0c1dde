#include "core/game_manager.h"

#include <utility>

#include "core/global_var.h"
#include "core/level_manager.h"
#include "core/line_animation.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/time.h"

namespace outpost {

engine::Ref<GameManager> GameManager::instance;

void GameManager::Awake() {
    instance = this;
    Initialization();
    LoadData();
}

void GameManager::Start() {
    engine::Time::setTargetFrameRate(60);
    engine::Time::setVSyncCount(0);
    if (levelManager) {
        levelManager->GenerateNewLevel();
    } else {
        engine::Log::Error("GameManager: no level manager is set, so no level is generated");
    }
}

void GameManager::Update() {
    if (lineAnimation) lineAnimation->RotateLine();
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameManager::Initialization() { GlobalVar::Init(); }

void GameManager::LoadData() {
    saveData = SaveManager::LoadGameData();
    GlobalVar::level = saveData.lvl;
}

void GameManager::SaveData() {
    saveData.lvl = GlobalVar::level;
    SaveManager::SaveGameData(saveData);
}

void GameManager::LoadNextLevel() {
    if (levelManager) levelManager->LoadNextLevel();
}

void GameManager::DelayMethod(CallMethod callMethod, float delay) {
    StartCoroutine(Delay(std::move(callMethod), delay));
}

void GameManager::StackingObject(engine::Transform* a, engine::Transform* b, float offset, std::int32_t count,
                                 bool setParent, bool isActive, float time, bool convertWorld) {
    StartCoroutine(MoveObjectTo(a, b, offset, count, setParent, isActive, time, convertWorld));
}

engine::Routine GameManager::Delay(CallMethod callMethod, float delay) {
    co_await engine::Seconds{delay};
    if (callMethod) callMethod();
}

engine::Routine GameManager::MoveObjectTo(engine::Transform* aNode, engine::Transform* bNode, float offset,
                                          std::int32_t count, bool setParent, bool isActive, float time,
                                          bool convertWorld) {
    // Handles, not the raw nodes: a token or a body may be destroyed while it flies.
    const engine::Ref<engine::Transform> a(aNode);
    const engine::Ref<engine::Transform> b(bNode);
    if (!a || !b) co_return;

    float timer = 0.0f;
    const engine::Vector3 offsetVector(0.0f, offset * static_cast<float>(count), 0.0f);

    // The check comes before the timer advances, so a flight of `time` seconds makes one step more
    // than time x fps, and a flight of 0 s still makes one.
    while (timer <= time) {
        timer += engine::Time::deltaTime();
        // Worked out anew each step, so the flight follows a moving stack.
        const engine::Vector3 target =
            convertWorld ? b->TransformPoint(b->localPosition() + offsetVector) : b->position() + offsetVector;
        // The elapsed seconds themselves, not timer / time: every step closes the fraction t of
        // what is left, and short flights end in a jump into place below.
        const float t = engine::Clamp01(timer);
        const engine::Vector3 p = a->position();
        a->setPosition(p + (target - p) * t);
        a->setRotation(engine::Nlerp(a->rotation(), b->rotation(), t));
        co_await engine::NextFrame{};
        if (!a || !b) co_return;
    }

    a->SetParent(setParent ? b.get() : nullptr, true);
    a->setLocalPosition(b->localPosition() + offsetVector);
    a->setRotation(b->rotation());
    if (!isActive) a->gameObject().SetActive(false);
}

}  // namespace outpost
