#pragma once
// The looks of the weapon kinds and of their projectiles, which their rows in weapon_kinds.cpp
// name. A weapon's root is its grip (the mortar's is its base plate) and +z is its line of fire;
// its "Muzzle" node is where projectiles start. A projectile's look is the one hidden copy its
// flights are drawn from.
#include "models/models.h"
#include "platform/game_object.h"

namespace outpost {

models::ModelNodes RifleLook(engine::GameObject& root);              // riffle_look.cpp
models::ModelNodes TracerLook(engine::GameObject& root);             // a rifle's or machine gun's bullet
models::ModelNodes MachineGunLook(engine::GameObject& root);         // sub_machine_gun_look.cpp
models::ModelNodes GrenadeLook(engine::GameObject& root);            // grenade_look.cpp: in the hand
models::ModelNodes GrenadeProjectileLook(engine::GameObject& root);  // in flight
models::ModelNodes MortarLook(engine::GameObject& root);             // mortar_look.cpp
models::ModelNodes ShellLook(engine::GameObject& root);              // its shell

}  // namespace outpost
