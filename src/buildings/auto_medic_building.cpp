/*
 * Runs the station's side of a rescue. The medic reaches it through the callbacks set in
 * TakeMedic: he asks for a token, spends it and hands over the wounded. LoadNewSick then starts a
 * production cycle, and ProgressFunc ends it by sending the soldier out and the medic back to
 * work.
 */
#include "buildings/auto_medic_building.h"

#include <string>

#include "core/global_var.h"
#include "units/allied_medic.h"
#include "units/units_manager.h"

namespace outpost {

void AutoMedic::PurchasedBuild() {
    Building::PurchasedBuild();
    // He works from now on, paid or not; without a token in the slots he takes no job.
    if (alliedMedic) alliedMedic->StartWork();
}

void AutoMedic::BuyZoneOpen() { FlyToken(); }

void AutoMedic::LoadNewSick(SoldierClass soldierClass) {
    sick = soldierClass;
    isProgress = true;
    if (breathAnim) breathAnim->Play();
    if (healField) healField->Play();
}

// Clearing isProgress first limits this to one cycle per patient; the next starts with the next
// LoadNewSick.
void AutoMedic::ProgressFunc() {
    isProgress = false;
    if (UnitsManager* units = UnitsManager::instance.get(); units && medicalCarPoint)
        units->SpawnSoldier(medicalCarPoint->position(), sick);
    PlayReadySound(medicalCarPoint ? medicalCarPoint->position() : transform().position());
    // Released even when no soldier of the set was out of play to be sent out.
    if (alliedMedic) alliedMedic->StartWork();
    if (breathAnim) breathAnim->Stop();
    if (healField) healField->Stop();
}

void AutoMedic::UpdateSlotsText() {
    if (maxSlotsText)
        maxSlotsText->text = std::to_string(curTokens) + GlobalVar::SlashString + std::to_string(maxSlots);
}

void AutoMedic::LevelRestart() {
    Restart();
    if (breathAnim) breathAnim->Stop();
    if (healField) healField->Stop();
    if (alliedMedic) alliedMedic->Restart();
    UpdateSlotsText();
}

void AutoMedic::TakeMedic(AlliedMedic& medic) {
    // The callbacks hold a Ref and test it on each call, so once the station is gone they refuse
    // payment, do nothing or return null.
    const engine::Ref<AutoMedic> self(this);
    medic.station.payRescue = [self] { return self && self->CheckTokens(); };
    medic.station.spendToken = [self] {
        if (self) self->MinusToken();
    };
    medic.station.admitWounded = [self](SoldierClass soldierClass) {
        if (self) self->LoadNewSick(soldierClass);
    };
    medic.station.medicalCar = [self]() -> const engine::Transform* {
        return self ? self->medicalCarPoint.get() : nullptr;
    };
    alliedMedic = &medic;
}

}  // namespace outpost
