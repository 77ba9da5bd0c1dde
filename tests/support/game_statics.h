#pragma once
// Puts the game's static state back as a fresh run has it, between tests: the shared values and
// generator, the event bus's listeners and the remote configuration's values. The scene
// singletons (game manager, cameras, pools, units) need nothing: once their world is gone they
// read as empty.
#include <optional>

#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "publisher/remote_config_values.h"

namespace outpost::testing {

// Zero or false, as before the service has answered.
inline void ResetRemoteConfigValues() {
    RemoteConfigValues::int_grace_time = 0.0;
    RemoteConfigValues::int_grace_level = 0;
    RemoteConfigValues::cooldown_between_INTs = 0.0;
    RemoteConfigValues::cooldown_after_RVs = 0.0;
    RemoteConfigValues::Show_int_if_fail = false;
    RemoteConfigValues::INT_in_stage = false;
}

inline void ResetGameStatics() {
    GlobalVar::BattleStart = false;
    GlobalVar::level = 0;
    GlobalVar::random.reset();
    GlobalVar::SetSeedForRuns(std::nullopt);

    for (engine::Event* e : {&GlobalEventManager::OnPlayerLoadNewBody, &GlobalEventManager::OnPlayerUnloadNewBody,
                             &GlobalEventManager::OnPlayerTakeDrop, &GlobalEventManager::OnPlayerDead,
                             &GlobalEventManager::OnLevelRestart, &GlobalEventManager::OnLevelComplete})
        e->ClearForTests();

    ResetRemoteConfigValues();
}

}  // namespace outpost::testing
