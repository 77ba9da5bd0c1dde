#pragma once
// Every sound of the game, named once: the behaviours ask for them by these names, the sound bank
// makes one clip for each. A sound is heard from where it happens (the main camera listens).
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/math.h"

namespace outpost {

enum class GameSound : std::uint16_t {
    RifleShot,         // a rifleman fires
    MachineGunShot,    // one round of a machine gunner's burst
    GrenadeThrow,      // a grenade leaves the hand
    MortarLaunch,      // a shell leaves the tube
    GrenadeBurst,      // a grenade goes off
    ShellBurst,        // a mortar shell lands and goes off
    SoldierDown,       // a soldier falls
    TokenPickup,       // the player takes a token
    TokenPaid,         // a token goes into a buy zone or a building
    BuildingUnlocked,  // a buy zone's price is paid and its building stands
    SoldierReady,      // a barracks sends out a new soldier
    WeaponBoxReady,    // the armory's helicopter puts down a weapon box
    WoundedPickedUp,   // the player takes a wounded soldier onto the stretcher
    SoldierHealed,     // a hospital or the medical station sends a healed soldier out
    SupplyDropLanded,  // a supply drop comes down on the field
    SupplyDropOpened,  // the player takes a supply drop and its tokens spill out
    PlayerHurt,        // the player is hit
    PlayerDeath,       // the player falls
    BattleWon,         // the last enemy has fallen: the flag can be taken
    FlagCapture,       // the player starts taking down the enemy flag
    LevelWon,          // the allied flag is up: the level is won
    Count
};

inline constexpr std::array<std::string_view, static_cast<std::size_t>(GameSound::Count)> kGameSoundNames{
    "RifleShot",        "MachineGunShot", "GrenadeThrow",    "MortarLaunch",  "GrenadeBurst",
    "ShellBurst",       "SoldierDown",    "TokenPickup",     "TokenPaid",     "BuildingUnlocked",
    "SoldierReady",     "WeaponBoxReady", "WoundedPickedUp", "SoldierHealed", "SupplyDropLanded",
    "SupplyDropOpened", "PlayerHurt",     "PlayerDeath",     "BattleWon",     "FlagCapture",
    "LevelWon"};

static_assert(static_cast<std::size_t>(GameSound::Count) <= engine::kMaxSoundIds);

inline engine::SoundId SoundIdOf(GameSound sound) {
    return static_cast<engine::SoundId>(sound);
}
inline std::string_view NameOf(GameSound sound) {
    const auto i = static_cast<std::size_t>(sound);
    return i < kGameSoundNames.size() ? kGameSoundNames[i] : std::string_view("?");
}

// Heard from `where` [world].
inline void PlaySound(GameSound sound, engine::Vector3 where) {
    engine::Audio::Play(SoundIdOf(sound), where);
}
// Heard centred at full volume: the game's own cues.
inline void PlaySoundFlat(GameSound sound) {
    engine::Audio::PlayFlat(SoundIdOf(sound));
}

}  // namespace outpost
