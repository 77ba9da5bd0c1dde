#include "buildings/drop_box_trigger.h"

#include "core/game_manager.h"
#include "core/game_sound.h"
#include "core/global_event_manager.h"
#include "core/object_pooler.h"
#include "hud/help_icon.h"
#include "hud/help_indicators.h"
#include "units/units_manager.h"

namespace outpost {

namespace {
// The drop's arrow is registered with the units manager's help indicators.
HelpIndicators* Indicators() { return UnitsManager::instance ? UnitsManager::instance->helpIndicators.get() : nullptr; }
}  // namespace

void DropBoxTrigger::Spawn(engine::Vector3 position) {
    if (spawned) return;  // one drop at a time
    spawned = true;
    // Closed until its six seconds are over, even when an earlier drop's switch-on, which outlives
    // a restart, has left the volume on.
    if (boxCollider) boxCollider->setEnabled(false);
    if (dropBoxGO) {
        dropBoxGO->transform().setPosition(position);
        dropBoxGO->SetActive(true);
    }
    if (sparkleParticle) sparkleParticle->Play();
    PlaySound(GameSound::SupplyDropLanded, position);
    if (HelpIndicators* indicators = Indicators()) indicators->AddDrop(helpIcon.get());
    // On the game manager, so that nothing cancels it: a drop taken away within the 6 seconds
    // still gets its volume back when they end (the last Hide switched it off).
    if (GameManager* manager = GameManager::instance.get())
        manager->DelayMethod(
            [self = engine::Ref<DropBoxTrigger>(this)] {
                if (self) self->EnableCollider();
            },
            EnableDelay);
}

void DropBoxTrigger::EnableCollider() {
    if (boxCollider) boxCollider->setEnabled(true);
}

void DropBoxTrigger::OnTriggerStay(engine::Collider&) {
    // Several colliders may stay in the volume in one step, and a volume switched back on after a
    // restart may lie where no box is: only a drop on the field can be taken, and only once.
    if (!spawned) return;
    Hide();
    GlobalEventManager::PlayerTakeDrop();
    const engine::Vector3 position = transform().position();
    PlaySound(GameSound::SupplyDropOpened, position);
    if (ObjectPooler* pooler = ObjectPooler::Instance.get()) pooler->SpawnToken(position, TokensInDrop);
    if (HelpIndicators* indicators = Indicators()) indicators->RemoveOther(helpIcon.get());
    if (ObjectPooler* pooler = ObjectPooler::Instance.get())
        pooler->SpawnFromPool(ObjectPooler::ExplosionClouds, position, engine::Identity());
}

void DropBoxTrigger::Hide() {
    spawned = false;
    if (boxCollider) boxCollider->setEnabled(false);
    if (dropBoxGO) dropBoxGO->SetActive(false);
    if (sparkleParticle) sparkleParticle->Stop();
}

void DropBoxTrigger::Restart() {
    if (!spawned) return;
    Hide();
    if (HelpIndicators* indicators = Indicators()) indicators->RemoveOther(helpIcon.get());
}

void DropBoxTrigger::ServeUnits(UnitsManager& units) {
    const engine::Ref<DropBoxTrigger> self(this);
    units.restartDrop = [self] {
        if (self) self->Restart();
    };
    units.spawnDrop = [self](engine::Vector3 position) {
        if (self) self->Spawn(position);
    };
}

}  // namespace outpost
