#include "buildings/armory.h"

#include <cstddef>
#include <string>

#include "core/global_var.h"
#include "platform/math.h"
#include "platform/time.h"
#include "units/units_manager.h"

namespace outpost {

void Armory::BuyZoneOpen() {
    // With every place filled the armory takes no more tokens.
    if (curBoxes < BoxPlaces()) FlyToken();
}

void Armory::PlusToken() {
    Building::PlusToken();
    HelicopterStart();
}

void Armory::HelicopterStart() {
    // Refused while a delivery runs: the routine sets isProgress on its first step.
    if (curBoxes < BoxPlaces() && !isProgress) StartCoroutine(RotorRotate());
}

engine::Routine Armory::RotorRotate() {
    isProgress = true;
    if (helicopterAnim) helicopterAnim->Play(HelicopterClip);
    while (isProgress) {
        const float angle = rotationSpeed * engine::Time::deltaTime();
        if (rotorMain) rotorMain->RotateLocal(engine::Vector3(0.0f, angle, 0.0f));
        if (rotorTail) rotorTail->RotateLocal(engine::Vector3(angle, 0.0f, 0.0f));
        co_await engine::NextFrame{};
    }
    if (helicopterAnim) helicopterAnim->Stop(HelicopterClip);
}

void Armory::ProgressFunc() { AddBox(); }

void Armory::AddBox() {
    // Tokens paid while the last places were filling can outnumber the places left. A cycle that
    // ends with every place filled adds nothing and takes nothing: those tokens wait in the slots
    // until a rifleman takes a box, whose replacement delivery then uses one of them.
    if (curBoxes < BoxPlaces()) {
        SetBoxShown(curBoxes, true);
        const engine::GameObject* box = boxes[static_cast<std::size_t>(curBoxes)].get();
        PlayReadySound(box ? box->transform().position() : transform().position());
        curBoxes += 1;
        MinusToken();
    }
    isProgress = curTokens > 0 && curBoxes < BoxPlaces();
}

WeaponType Armory::RemoveBox() {
    if (curBoxes >= 1) {
        curBoxes -= 1;
        SetBoxShown(curBoxes, false);
        HelicopterStart();
        return WeaponAt(weaponLvl);
    }
    return WeaponAt(0);
}

void Armory::UpdateSlotsText() {
    if (maxSlotsText)
        maxSlotsText->text = std::to_string(curTokens) + GlobalVar::SlashString + std::to_string(maxSlots);
}

void Armory::RemoveAllBoxes() {
    curBoxes = 0;
    for (std::int32_t i = 0; i < BoxPlaces(); ++i) SetBoxShown(i, false);
}

void Armory::LevelRestart() {
    // Clears isProgress: a running delivery ends at its next frame and stops its clip.
    Restart();
    if (helicopterAnim) helicopterAnim->Play(HelicopterIdleClip);
    RemoveAllBoxes();
    UpdateSlotsText();
}

void Armory::SetBoxShown(std::int32_t index, bool shown) {
    if (index < 0 || index >= BoxPlaces()) return;
    if (engine::GameObject* box = boxes[static_cast<std::size_t>(index)].get()) box->SetActive(shown);
}

WeaponType Armory::WeaponAt(std::int32_t index) const {
    // A weapon list shorter than weaponLvl falls back on the plain weapon, an empty one on the rifle.
    if (index >= 0 && static_cast<std::size_t>(index) < weaponType.size())
        return weaponType[static_cast<std::size_t>(index)];
    return weaponType.empty() ? WeaponType::Riffle : weaponType.front();
}

void Armory::SupplyUnits(UnitsManager& units) {
    units.takeArmoryBox = [self = engine::Ref<Armory>(this)] { return self ? self->RemoveBox() : WeaponType::Riffle; };
}

}  // namespace outpost
