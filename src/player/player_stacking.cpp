#include "player/player_stacking.h"

#include <cstddef>

#include "core/game_manager.h"
#include "core/game_sound.h"
#include "core/global_var.h"
#include "core/object_pooler.h"
#include "platform/log.h"

namespace outpost {

void PlayerStacking::Init() {
    transforms.assign(static_cast<std::size_t>(maxCount > 0 ? maxCount : 0), engine::Ref<engine::Transform>());
}

bool PlayerStacking::AddToken(engine::Transform* token) {
    if (tokenCount >= maxCount || isCoolDown) return false;
    // The places were sized by Init; a stack without them (Init not run, or maxCount raised
    // afterwards) refuses rather than writing past its end.
    if (tokenCount < 0 || static_cast<std::size_t>(tokenCount) >= transforms.size()) return false;
    GameManager* manager = GameManager::instance.get();
    if (!manager || !token) {
        // Without the game manager there is neither a flight nor the end of the cooldown.
        if (!manager) engine::Log::Error("PlayerStacking: no game manager, so no token can be taken");
        return false;
    }

    manager->StackingObject(token, tokenPosition.get(), GlobalVar::TokenOffset, tokenCount, true, true, TokenFlyTime,
                            true);
    transforms[static_cast<std::size_t>(tokenCount)] = token;
    PlaySound(GameSound::TokenPickup, token->position());
    isCoolDown = true;
    tokenCount += 1;
    manager->DelayMethod(
        [self = engine::Ref<PlayerStacking>(this)] {
            if (self) self->Cooldown();
        },
        CooldownTime);
    return true;
}

bool PlayerStacking::DeleteToken(engine::Transform* endPosition, std::int32_t tokenNumber, float time, bool isActive,
                                 bool convertWorld) {
    if (tokenCount <= 0) {
        tokenCount = 0;
        return false;
    }
    tokenCount -= 1;
    // The place keeps its entry; the next AddToken overwrites it.
    engine::Transform* token = static_cast<std::size_t>(tokenCount) < transforms.size()
                                   ? transforms[static_cast<std::size_t>(tokenCount)].get()
                                   : nullptr;
    if (endPosition) PlaySound(GameSound::TokenPaid, endPosition->position());
    if (GameManager* manager = GameManager::instance.get())
        manager->StackingObject(token, endPosition, GlobalVar::TokenOffset, tokenNumber, true, isActive, time,
                                convertWorld);
    return true;
}

void PlayerStacking::Restart() {
    // Carried tokens come off the back first: the pool hands a copy out again under whatever
    // parent it has, and a field token still parented to the player would slide along with it,
    // out of reach.
    for (std::int32_t i = 0; i < tokenCount && static_cast<std::size_t>(i) < transforms.size(); ++i) {
        engine::Transform* token = transforms[static_cast<std::size_t>(i)].get();
        if (token && token->parent() == tokenPosition.get()) token->SetParent(nullptr, true);
    }
    tokenCount = 0;
    // Every token copy goes, the carried ones and those lying on the field alike.
    if (ObjectPooler* pooler = ObjectPooler::Instance.get()) pooler->HideAllObjectInPool(pooler->Token);
}

void PlayerStacking::Cooldown() { isCoolDown = false; }

}  // namespace outpost
