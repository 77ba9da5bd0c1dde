/*
 * Runs paid rescues as a state machine: Update counts down to a decision, and the handler of
 * medicState waits, starts a leg or finishes one. SearchNewBody gets the payment and the body;
 * SearchDestination, a coroutine, plans the leg and only then sets pathFound and the next state.
 * The leg handlers read pathFound and the agent's remaining distance to see whether he has
 * arrived. The payment flag outlives a failed search, while the token is spent only once he is
 * back at the car.
 */
#include "units/allied_medic.h"

#include "core/global_var.h"
#include "platform/log.h"
#include "platform/time.h"
#include "units/allied_soldier.h"
#include "units/soldier_animation.h"
#include "units/units_manager.h"

namespace outpost {

namespace {
constexpr float kPathFoundDistance = 1.0f;  // [world units] remaining distance once a path exists
}

void AlliedMedic::Start() { Hide(); }

void AlliedMedic::Update() {
    if (!isWork) return;
    timer -= engine::Time::deltaTime();
    if (timer <= 0.0f) {
        switch (medicState) {
            case MedicState::RunToBody:
                RunToBody();
                break;
            case MedicState::RunToMedicalCar:
                RunToMedicalCar();
                break;
            case MedicState::RunToHome:
                RunToHome();
                break;
            case MedicState::WaitToJob:
                SearchNewBody();
                break;
            // No decision is taken here; StartWork and Restart set WaitToJob, which lets the
            // search begin again.
            case MedicState::HealingSick:
                break;
        }
        // The overshoot is dropped, so decisions are never closer than the period: with frames of
        // 0.1 s the timer goes 0.25, 0.15, 0.05, -0.05 and he decides on every third frame.
        timer = DecisionPeriod;
    }
    SetAnimations();
}

void AlliedMedic::StartWork() {
    isWork = true;
    medicState = MedicState::WaitToJob;
}

// A rescue dropped halfway does not reach spendToken, and Update does nothing more until
// StartWork.
void AlliedMedic::Restart() {
    medicState = MedicState::WaitToJob;
    isWork = false;
    pathFound = false;
    if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->setEnabled(false);
    workIsPaid = false;
    warZone = false;
    rescue = false;
    transform().setPosition(MedicalCarPosition());
    targetSoldier.reset();
    if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->speed = SpeedOutside;
    SetAnimation(static_cast<int>(AnimationSoldier::Sprint));
    Hide();
}

// Hits flash him and cost him health, but the medic never falls.
void AlliedMedic::Death() {}

void AlliedMedic::Spawn() {
    if (engine::GameObject* model = modelMedic.get(); model && !model->activeSelf()) model->SetActive(true);
}

void AlliedMedic::Hide() {
    if (engine::GameObject* model = modelMedic.get(); model && model->activeSelf()) model->SetActive(false);
}

void AlliedMedic::SetAnimations() {
    warZone = transform().position().z > GlobalVar::WarZonePosZ;
    engine::NavMeshAgent* agent = navMeshAgent.get();
    float speed = SpeedOutside;
    AnimationSoldier animation = AnimationSoldier::Sprint;
    // The load is tested before the zone: with a body he walks at 1.5 even past WarZonePosZ, where
    // he would otherwise crawl at 2.0.
    if (rescue) {
        speed = SpeedWithBody;
        animation = AnimationSoldier::WalkWithSick;
    } else if (warZone) {
        speed = SpeedInWarZone;
        animation = AnimationSoldier::CrawlFwd;
    }
    if (agent) agent->speed = speed;
    SetAnimation(static_cast<int>(animation));
}

// Payment and search fall on separate decisions: the call that gets the payment still returns
// false, and the next one looks for a body. True means a leg to a body has been started; with none
// lying, workIsPaid stays set and is not asked for again.
bool AlliedMedic::SearchNewBody() {
    if (workIsPaid) {
        Soldier* body = nullptr;
        if (UnitsManager::instance && UnitsManager::instance->ReturnDeadAlliedSoldier(body)) {
            targetSoldier = body;
            StartCoroutine(SearchDestination(body->transform().position(), MedicState::RunToBody));
            return true;
        }
        targetSoldier.reset();
        return false;
    }
    if (station.payRescue && station.payRescue()) workIsPaid = true;
    return false;
}

engine::Routine AlliedMedic::SearchDestination(engine::Vector3 position, MedicState nextState) {
    const engine::Ref<engine::NavMeshAgent> agent = navMeshAgent;
    if (agent) {
        agent->setEnabled(true);
        agent->SetDestination(position);
    }
    // The path is found once the agent has planned it: its remaining distance then reads the
    // path's length. A leg shorter than kPathFoundDistance (the player took the body while the
    // medic was still next to the car, so home is a step away) is found too, or he would wait
    // there for good, visible, and start another wait at every decision.
    co_await engine::WaitWhile([agent] {
        // Without an agent the wait ends at once, and the arrival checks pass too, so the states
        // still advance.
        if (!agent) return false;
        if (agent->remainingDistance() >= kPathFoundDistance) return false;
        const bool planned = agent->enabled() && !agent->pathPending() && !agent->corners().empty();
        return !planned;
    });
    pathFound = true;
    medicState = nextState;
    if (nextState == MedicState::RunToBody) Spawn();
}

void AlliedMedic::RunToBody() {
    Soldier* target = targetSoldier.get();
    const SoldierAnimation* targetAnimation = target ? target->soldierAnimation.get() : nullptr;
    // Transporting replaces the Death animation, for the player as for the medic, so another
    // animation here means the body is no longer lying to be fetched.
    if (!targetAnimation || targetAnimation->GetAnimationState() != AnimationSoldier::Death) {
        // Someone else carried him off: another body if one lies, otherwise home. The token stays
        // in the station, since no rescue was made.
        if (SearchNewBody()) return;
        StartCoroutine(SearchDestination(MedicalCarPosition(), MedicState::RunToHome));
        return;
    }
    const engine::NavMeshAgent* agent = navMeshAgent.get();
    if (!pathFound || (agent && agent->remainingDistance() >= TOLERANCE)) return;
    auto* ally = dynamic_cast<AlliedSoldier*>(target);
    if (!ally) {
        engine::Log::Warning("RunToBody() ОШИБКА, AlliedSoldier is NULL");
        return;
    }
    rescue = true;
    // False skips the check of the player's arms; the call also gives back the soldier's battle
    // position, if he holds one.
    ally->Transporting(false);
    if (engine::Transform* point = loadBodyPoint.get()) {
        ally->transform().SetParent(point, true);
        ally->transform().setLocalPosition(engine::Vector3(0.0f));
        ally->transform().setLocalRotation(engine::Identity());
    }
    StartCoroutine(SearchDestination(MedicalCarPosition(), MedicState::RunToMedicalCar));
}

void AlliedMedic::RunToMedicalCar() {
    const engine::NavMeshAgent* agent = navMeshAgent.get();
    if (!pathFound || (agent && agent->remainingDistance() >= TOLERANCE)) return;
    pathFound = false;
    if (engine::NavMeshAgent* a = navMeshAgent.get()) a->setEnabled(false);
    if (station.spendToken) station.spendToken();
    UnloadBody();
}

void AlliedMedic::UnloadBody() {
    rescue = false;
    workIsPaid = false;
    Soldier* body = targetSoldier.get();
    // The class is read from the body, and Soldier is used when the reference is gone, so the
    // station is still given a patient for the token.
    if (station.admitWounded) station.admitWounded(body ? body->soldierClass : SoldierClass::Soldier);
    if (body) {
        body->transform().SetParent(nullptr, true);
        body->gameObject().SetActive(false);
    }
    medicState = MedicState::HealingSick;
    Hide();
}

void AlliedMedic::RunToHome() {
    // Searched first, so a body that falls while he walks home turns him round before he arrives.
    if (SearchNewBody()) return;
    const engine::NavMeshAgent* agent = navMeshAgent.get();
    if (!pathFound || (agent && agent->remainingDistance() >= TOLERANCE)) return;
    pathFound = false;
    if (engine::NavMeshAgent* a = navMeshAgent.get()) a->setEnabled(false);
    medicState = MedicState::WaitToJob;
    Hide();
}

engine::Vector3 AlliedMedic::MedicalCarPosition() const {
    // With no station car the leg ends where he already stands.
    if (const engine::Transform* car = station.medicalCar ? station.medicalCar() : nullptr) return car->position();
    return transform().position();
}

}  // namespace outpost
