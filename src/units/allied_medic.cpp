#include "units/allied_medic.h"

namespace outpost {

void AlliedMedic::Start() {}
void AlliedMedic::Update() {}
void AlliedMedic::StartWork() {
    isWork = true;
    medicState = MedicState::WaitToJob;
}
void AlliedMedic::Restart() {}
void AlliedMedic::Death() {}
void AlliedMedic::Spawn() {}
void AlliedMedic::Hide() {}
void AlliedMedic::SetAnimations() {}
void AlliedMedic::RunToBody() {}
void AlliedMedic::RunToMedicalCar() {}
void AlliedMedic::RunToHome() {}
bool AlliedMedic::SearchNewBody() { return false; }
void AlliedMedic::UnloadBody() {}
engine::Routine AlliedMedic::SearchDestination(engine::Vector3, MedicState) { co_return; }
engine::Vector3 AlliedMedic::MedicalCarPosition() const { return engine::Vector3(0.0f); }

}  // namespace outpost
