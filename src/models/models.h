#pragma once
// The game's visual models: low-poly figures and props put together from the renderer's
// primitive shapes as trees of named child objects. The looks of the building kinds, the weapon
// kinds and their projectiles live beside their kinds (src/building_kinds/, src/combat/), built
// with model_builder.h, and their rows name them.
//
// A model is pure looks: no behaviours, no colliders, no animators. The content loader adds those
// and wires the nodes returned here into the behaviours' fields. Node names are unique within one
// model, because clip tracks find their nodes by name under the animated object.
//
// Units: world units (a human is about 1.8 tall, buildings 3 to 5). Every model faces +z and
// stands on y = 0 at its root's origin unless its kind says otherwise.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/game_types.h"
#include "platform/game_object.h"
#include "platform/render_model/material.h"
#include "platform/transform.h"

namespace outpost::models {

// Whose colours a figure or a flag wears: a side's (allies blue/green, enemies red/sand), or
// nobody's (kNeutral, grey).
using Team = std::optional<SoldierOwn>;
inline constexpr Team kNeutral = std::nullopt;

// The nodes that game code and content need from a model. Anything a kind does not have is null
// (or empty).
struct ModelNodes {
    bool built = false;  // false for an unknown kind (nothing was added)

    // ---- Figures: "player", "soldier", "medic" ----
    // The turning model, always the root's FIRST child (named "Model"). Combat and movement
    // turn it; clips never touch it. For the medic this is also `modelMedic`.
    engine::Transform* rotator = nullptr;
    engine::Transform* weaponSlot = nullptr;   // right hand; a weapon copy is created under it
    engine::Transform* mortarPoint = nullptr;  // on the ground in front of the figure, under rotator
    engine::Transform* tokenStack = nullptr;   // player: base of the token stack on the back
    engine::Transform* layingPoint = nullptr;  // player `layingPoints` / medic `loadBodyPoint`
    engine::Transform* stretcher = nullptr;    // player: the carrying prop (`stolObject`), built hidden
    engine::Transform* hips = nullptr;         // root of the animated body chain
    engine::Transform* head = nullptr;

    // ---- Weapons (their looks, src/combat/) ----
    engine::Transform* muzzle = nullptr;  // `startPoint`; also where content puts the muzzle flash

    // ---- Buildings and props ----
    engine::Transform* tokenPoint = nullptr;      // base of the slot-token stack / `tokenBuyPoint` of a pad
    engine::Transform* spawnPoint = nullptr;      // barracks `spawnPoint`; medical car `medicalCarPoint`
    std::vector<engine::Transform*> spawnPoints;  // hospital `spawnPositions`
    engine::Transform* unloadPoint = nullptr;     // hospital `unloadPoint`
    engine::Transform* labelPoint = nullptr;      // where a building's bar and labels float
    engine::Transform* effectPoint = nullptr;     // heal field, sparkle, win effect
    engine::Transform* breathNode = nullptr;      // what the working ("...Breath") clip pulses: node "Body"
    engine::Transform* helicopter = nullptr;      // armory: node "Helicopter", moved by its clips
    engine::Transform* rotorMain = nullptr;       // armory: spun about its own y axis by code
    engine::Transform* rotorTail = nullptr;       // armory: spun about its own x axis by code
    std::vector<engine::GameObject*> boxes;       // armory: weapon boxes, built hidden, index 0 first
    engine::Transform* flagTrans = nullptr;       // flag: the cloth's carrier that is lowered/raised
    engine::Transform* spinNode = nullptr;        // token/supply drop/pad: node the idle clip spins or pulses

    // One material shared by every body part of a figure, so a hit flash ("_Color") tints the
    // whole body at once. Parts keep their own albedo (team colours); the material multiplies it.
    engine::MaterialPtr bodyMaterial;
    // Flag: the cloth's material, whose "_MainTex" the capture swaps.
    engine::MaterialPtr flagMaterial;
};

// Kinds: "player", "soldier" (riflemen, grenadiers and mortar gunners share the body), "medic",
// "buy_pad", "token", "supply_drop", "sandbag", "crate", "wall", "flag" (pole and cloth),
// "flagpole" (a bare pole), "ground" (the field's plane, 1 x 1: scale the root), "danger_zone" (a
// flat ring of radius 1 on the ground: scale the root), "drop_off_ring", "weapon_box".
// "sandbag", "crate" and "wall" fill a 1 x 1 x 1 box standing on y = 0, centred in x and z, so
// that scaling the root to an obstacle's size makes the model match it.
// Build adds "Model" as the root's first child for figures: call it before adding children.
//
// Adds the model of `kind` under `root` (as children; the root itself gets a renderer only where
// a kind says so) and returns its nodes. An unknown kind adds nothing, logs one error line and
// returns `built == false`.
ModelNodes Build(engine::GameObject& root, std::string_view kind, Team team = kNeutral);

// Every kind Build knows, for the content loader's validation and for tests.
std::span<const std::string_view> Kinds();

// A kind's look, which its row names: a building kind's (src/building_kinds/), a weapon kind's or
// its projectile's (src/combat/), built with model_builder.h beside the kind. It adds the model
// under `root` and returns its nodes, as Build does.
using KindModel = ModelNodes (*)(engine::GameObject& root);
using BuildingModel = KindModel;

// Flag textures by team ("flag_enemy", "flag_allied"); the renderer knows them by name.
engine::TexturePtr FlagTexture(Team team);

}  // namespace outpost::models
