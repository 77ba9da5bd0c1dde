#pragma once
// The enumerations every subsystem of the game shares, and their names as content spells them.
// Each one is written once, as a list of (name, number) pairs; the enumeration, the list of its
// values (EnumValues) and its names (EnumName, EnumFromName) are all made from that list, so a
// value added here is known to the code, the content loader and the random draws at once.
// Comments inside a list are block comments: a line comment would swallow the line joiner.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace outpost {

// The list of every value of an enumeration, with its name, for random draws and the content
// loader. C++ cannot list an enum's values by itself; OUTPOST_ENUM below specialises this.
template <class E>
struct EnumValues;

template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

#define OUTPOST_ENUM_MEMBER_(name, number) name = number,
#define OUTPOST_ENUM_VALUE_(name, number) name,
#define OUTPOST_ENUM_ENTRY_(name, number) {#name, name},

// Declares `enum class Type : std::int32_t` from LIST(X), which calls X(name, number) per value.
#define OUTPOST_ENUM(Type, LIST)                                                                          \
    enum class Type : std::int32_t { LIST(OUTPOST_ENUM_MEMBER_) };                                        \
    template <>                                                                                           \
    struct EnumValues<Type> {                                                                             \
        using enum Type;                                                                                  \
        static constexpr std::array values{LIST(OUTPOST_ENUM_VALUE_)};                                    \
        static constexpr std::array<EnumEntry<Type>, values.size()> entries{{LIST(OUTPOST_ENUM_ENTRY_)}}; \
    };

// The kind of a soldier; it decides his weapon (WeaponFor).
#define OUTPOST_SOLDIER_CLASS(X) \
    X(Soldier, 0)                \
    X(Grenadier, 1)              \
    X(MortarGunner, 2)
OUTPOST_ENUM(SoldierClass, OUTPOST_SOLDIER_CLASS)

#define OUTPOST_SOLDIER_OWN(X) \
    X(Allied, 0)               \
    X(Enemy, 1)
OUTPOST_ENUM(SoldierOwn, OUTPOST_SOLDIER_OWN)

#define OUTPOST_SOLDIER_STATE(X)                                                           \
    X(MoveToPosition, 0) /* an ally walks to his battle position */                        \
    X(Death, 1)          /* fallen */                                                      \
    X(Combat, 2)         /* holds or looks for a target and fights */                      \
    X(Idle, 3)           /* waiting: an enemy for his next search, an ally for his path */ \
    X(Victory, 4)
OUTPOST_ENUM(SoldierState, OUTPOST_SOLDIER_STATE)

// The values of a soldier animator's integer parameter "AnimState".
#define OUTPOST_ANIMATION_SOLDIER(X) \
    X(Death, 0)                      \
    X(LayingIdle, 1)                 \
    X(Run, 2)                        \
    X(ThrowGrenade, 3)               \
    X(Shot, 4)                       \
    X(Idle, 5)                       \
    X(Mortar, 6)                     \
    X(RunGrenade, 7)                 \
    X(Sprint, 8)                     \
    X(WalkWithSick, 9)               \
    X(CrawlFwd, 10)                  \
    X(SickDragged, 11)               \
    X(Shot3, 12)
OUTPOST_ENUM(AnimationSoldier, OUTPOST_ANIMATION_SOLDIER)

// The values of the player animator's integer parameter "AnimState".
#define OUTPOST_ANIMATION_TYPE(X)                                          \
    X(Idle, 0)       /* standing, outside the war zone, carrying no one */ \
    X(CrawlFwd, 1)   /* crawling forward in the war zone */                \
    X(RunResque, 2)  /* running while carrying wounded soldiers */         \
    X(Run, 3)        /* running outside the war zone */                    \
    X(IdleCraw, 4)   /* lying still in the war zone */                     \
    X(IdleResque, 5) /* standing still while carrying wounded soldiers */  \
    X(Death, 6)
OUTPOST_ENUM(AnimationType, OUTPOST_ANIMATION_TYPE)

// Names a weapon kind; the values index the units manager's weapon templates and the content's
// weapon list.
#define OUTPOST_WEAPON_TYPE(X) \
    X(Riffle, 0)               \
    X(Grenade, 1)              \
    X(Mortar, 2)               \
    X(MachineGun, 3)
OUTPOST_ENUM(WeaponType, OUTPOST_WEAPON_TYPE)

// Index of the camera in CameraController::cmvcams.
#define OUTPOST_CAMERA_NAME(X) \
    X(Player, 0)               \
    X(Flying, 1)
OUTPOST_ENUM(CameraName, OUTPOST_CAMERA_NAME)

// What the medic of the medical station is doing.
#define OUTPOST_MEDIC_STATE(X)                                             \
    X(RunToBody, 0)       /* running to a fallen ally */                   \
    X(RunToMedicalCar, 1) /* carrying the body to the car */               \
    X(RunToHome, 2)       /* back to the car without a body */             \
    X(WaitToJob, 3)       /* at the car, hidden, waiting for a paid job */ \
    X(HealingSick, 4)     /* at the car, hidden, while the station heals */
OUTPOST_ENUM(MedicState, OUTPOST_MEDIC_STATE)

// Every sound of the game: the behaviours ask for them by these names, the sound bank makes one
// clip for each, and the value is the mixer's sound id (core/game_sound.h).
#define OUTPOST_GAME_SOUND(X)                                                                  \
    X(RifleShot, 0)         /* a rifleman fires */                                             \
    X(MachineGunShot, 1)    /* one round of a machine gunner's burst */                        \
    X(GrenadeThrow, 2)      /* a grenade leaves the hand */                                    \
    X(MortarLaunch, 3)      /* a shell leaves the tube */                                      \
    X(GrenadeBurst, 4)      /* a grenade goes off */                                           \
    X(ShellBurst, 5)        /* a mortar shell lands and goes off */                            \
    X(SoldierDown, 6)       /* a soldier falls */                                              \
    X(TokenPickup, 7)       /* the player takes a token */                                     \
    X(TokenPaid, 8)         /* a token goes into a buy zone or a building */                   \
    X(BuildingUnlocked, 9)  /* a buy zone's price is paid and its building stands */           \
    X(SoldierReady, 10)     /* a barracks sends out a new soldier */                           \
    X(WeaponBoxReady, 11)   /* the armory's helicopter puts down a weapon box */               \
    X(WoundedPickedUp, 12)  /* the player takes a wounded soldier onto the stretcher */        \
    X(SoldierHealed, 13)    /* a hospital or the medical station sends a healed soldier out */ \
    X(SupplyDropLanded, 14) /* a supply drop comes down on the field */                        \
    X(SupplyDropOpened, 15) /* the player takes a supply drop and its tokens spill out */      \
    X(PlayerHurt, 16)       /* the player is hit */                                            \
    X(PlayerDeath, 17)      /* the player falls */                                             \
    X(BattleWon, 18)        /* the last enemy has fallen: the flag can be taken */             \
    X(FlagCapture, 19)      /* the player starts taking down the enemy flag */                 \
    X(LevelWon, 20)         /* the allied flag is up: the level is won */
OUTPOST_ENUM(GameSound, OUTPOST_GAME_SOUND)

// Every piece of the game's music: made by the music bank (src/models/music_bank.cpp), picked by
// the music cues (src/session/music_cues.cpp).
#define OUTPOST_GAME_MUSIC(X)                                                                \
    X(Base, 0)     /* calm loop: the intro, the base, the field after the last enemy fell */ \
    X(Battle, 1)   /* driving loop: while enemies stand and the player is in play */         \
    X(WinSting, 2) /* once, when the last enemy falls and the level is won */
OUTPOST_ENUM(GameMusic, OUTPOST_GAME_MUSIC)

// The name a value has in code and content; empty for a number outside the list.
template <class E>
constexpr std::string_view EnumName(E value) {
    for (const EnumEntry<E>& e : EnumValues<E>::entries)
        if (e.value == value) return e.name;
    return {};
}

// The value of that name, exactly as spelled; nullopt for any other text.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const EnumEntry<E>& e : EnumValues<E>::entries)
        if (e.name == name) return e.value;
    return std::nullopt;
}

// Every name in the list's order, for the content checks that accept one of them.
template <class E>
std::vector<std::string_view> EnumNames() {
    std::vector<std::string_view> out;
    out.reserve(EnumValues<E>::entries.size());
    for (const EnumEntry<E>& e : EnumValues<E>::entries) out.push_back(e.name);
    return out;
}

}  // namespace outpost
