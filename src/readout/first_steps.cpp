/*
 * Leads a new player through a chain of steps, showing one target at a time. The first level
 * restart picks the starting step; from then on each frame first advances the step from what the
 * player has done, then looks up the target for the step it is in. Pointer and hint are driven
 * from a single method, Point. Finishing stores the preference, after which the per-frame work
 * stops at its first check.
 */
#include "readout/first_steps.h"

#include <cmath>

#include "buildings/buy_zone.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "core/object_pooler.h"
#include "platform/game_object.h"
#include "platform/maths/portable_math.h"
#include "platform/physics/collider.h"
#include "platform/storage.h"
#include "platform/time.h"
#include "player/player_controller.h"
#include "player/player_stacking.h"
#include "units/allied_soldier.h"
#include "units/units_manager.h"

namespace outpost {

void FirstSteps::Start() {
    GlobalEventManager::OnLevelRestart.AddListener(this, &FirstSteps::OnLevelRestart);
    Point(false, {}, std::string());
}

void FirstSteps::OnLevelRestart() {
    // The first generation decides: the save has been read by now.
    if (step_ != Step::Waiting) return;
    // The preference is already stored, so the step is set directly and nothing is saved again.
    if (engine::PlayerPrefs::GetInt(PrefKey, 0) != 0) {
        step_ = Step::Done;
        return;
    }
    if (GlobalVar::level > 0) {
        // A game carried on from a later level: this player knows the way.
        Finish();
        return;
    }
    step_ = Step::Tokens;
}

void FirstSteps::Finish() {
    step_ = Step::Done;
    Point(false, {}, std::string());
    engine::PlayerPrefs::SetInt(PrefKey, 1);
    engine::PlayerPrefs::Save();
}

// Pointer and hint are independent: an empty hint hides the panel even while the pointer shows,
// and a hint can stand without a pointer. Activation and text are touched only on a change, since
// this is called every frame. The target is ignored when `show` is false.
void FirstSteps::Point(bool show, engine::Vector3 target, const std::string& hint) {
    if (pointer) {
        if (pointer->activeSelf() != show) pointer->SetActive(show);
        if (show) {
            // The sine is mapped to 0..1, so the pointer moves only upward from its rest height:
            // with the default 1.6 and 0.35 it swings between 1.6 and 1.95 above the target.
            const float bob = bobHeight * (0.5f + 0.5f * engine::maths::Sin(bob_ * 6.0f));
            pointer->transform().setPosition(target + engine::Vector3(0.0f, pointerHeight + bob, 0.0f));
        }
    }
    const bool withHint = !hint.empty();
    if (hintPanel && hintPanel->activeSelf() != withHint) hintPanel->SetActive(withHint);
    if (hintText && withHint && hintText->text != hint) hintText->text = hint;
}

bool FirstSteps::AnyZonePaid() const {
    for (const auto& zone : firstZones)
        if (zone && zone->curPrice <= 0) return true;
    // With no zones listed the buying step counts as done, as no payment could ever end it.
    return firstZones.empty();
}

BuyZone* FirstSteps::ZoneToPay() const {
    BuyZone* best = nullptr;
    for (const auto& zone : firstZones) {
        BuyZone* z = zone.get();
        if (!z || z->curPrice <= 0 || !z->buyZoneObject || !z->buyZoneObject->activeInHierarchy()) continue;
        // The strict comparison keeps the zone listed first when prices are equal.
        if (!best || z->curPrice < best->curPrice) best = z;
    }
    return best;
}

// Scans the whole pool for the active token nearest to the player. `at` is written only when a
// candidate is found; best still at its 1e30 start means there was none.
bool FirstSteps::FindFieldToken(engine::Vector3& at) const {
    if (!pooler || !player) return false;
    auto it = pooler->poolDictionary.find(pooler->Token);
    if (it == pooler->poolDictionary.end()) return false;
    const engine::Vector3 from = player->transform().position();
    float best = 1e30f;
    for (std::size_t i = 0; i < it->second.size(); ++i) {
        const engine::GameObject* token = it->second.At(i);
        if (!token || !token->activeInHierarchy()) continue;
        // Only tokens lying on the field keep their pickup volume on.
        const auto* box = token->GetComponent<engine::BoxCollider>();
        if (!box || !box->enabled()) continue;
        const engine::Vector3 p = token->transform().position();
        const float d = glm::length(p - from);
        if (d < best) best = d, at = p;
    }
    return best < 1e30f;
}

// Same nearest search as for tokens, over the allied soldiers that GetIsFreeDeadOnScene accepts;
// `at` stays untouched when it returns false.
bool FirstSteps::FindWounded(engine::Vector3& at) const {
    UnitsManager* units = UnitsManager::instance.get();
    if (!units || !player) return false;
    const engine::Vector3 from = player->transform().position();
    float best = 1e30f;
    for (const auto& soldier : units->alliedSoldiers) {
        if (!soldier || !soldier->GetIsFreeDeadOnScene()) continue;
        const engine::Vector3 p = soldier->transform().position();
        const float d = glm::length(p - from);
        if (d < best) best = d, at = p;
    }
    return best < 1e30f;
}

void FirstSteps::Update() {
    if (step_ == Step::Waiting || step_ == Step::Done) return;
    // Leaving the first level ends the steps for good, even when some were not carried out,
    // because Finish also writes the preference.
    if (GlobalVar::level > 0 || !player) {
        Finish();
        return;
    }
    // Not while the intro flies over the field: the player cannot act on a hint yet.
    if (!player->canControl) {
        Point(false, {}, std::string());
        return;
    }
    bob_ += engine::Time::unscaledDeltaTime();
    const std::int32_t tokens = player->playerStacking ? player->playerStacking->tokenCount : 0;
    const bool zonePaid = AnyZonePaid();
    // These checks run in step order and each sees the step just set, so one frame can pass
    // several. A player with a token, a paid zone and a body on him goes from Tokens straight to
    // Finish.
    if (step_ == Step::Tokens && tokens > 0) step_ = zonePaid ? Step::Wounded : Step::BuyZone;
    if (step_ == Step::BuyZone && zonePaid) step_ = Step::Wounded;
    if (step_ == Step::Wounded && player->bodies > 0) {
        Finish();
        return;
    }

    engine::Vector3 target(0.0f);
    switch (step_) {
        case Step::Tokens:
            Point(FindFieldToken(target), target, tokensHint);
            break;
        case Step::BuyZone:
            // Out of tokens before the zone is paid: back to the field's tokens.
            if (tokens == 0 && FindFieldToken(target)) {
                // Only the target and the hint go back: step_ stays BuyZone, so the pad can be
                // shown again once a token is carried.
                Point(true, target, tokensHint);
            } else if (BuyZone* zone = ZoneToPay(); zone && zone->tokenBuyPoint) {
                // Point adds pointerHeight itself, so only the difference is passed: 1.0 - 1.6 =
                // -0.6, and adding 1.6 leaves the pointer 1.0 above the pad, plus the bob.
                Point(true,
                      zone->tokenBuyPoint->position() + engine::Vector3(0.0f, zonePointerHeight - pointerHeight, 0.0f),
                      zoneHint);
            } else {
                // No pad can be pointed at, but the text stays up to say what is wanted.
                Point(false, target, zoneHint);
            }
            break;
        case Step::Wounded: {
            // Nothing to show until someone has fallen.
            static const std::string kNone;
            const bool found = FindWounded(target);
            Point(found, target, found ? woundedHint : kNone);
            break;
        }
        default:
            break;
    }
}

}  // namespace outpost
