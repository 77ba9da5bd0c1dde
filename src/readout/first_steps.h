#pragma once
// The first minutes of a new game: a bouncing pointer over what to do next, with a line of text
// that says it. First the tokens lying on the field, then (once tokens are carried) the first buy
// zone, then the battle's wounded. Shown once per device: finishing, or starting a game whose
// save is past the first level, writes a preference that keeps it away from then on.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui/ui.h"

namespace outpost {

class BuyZone;
class ObjectPooler;
class PlayerController;

class FirstSteps : public engine::Behaviour {
  public:
    enum class Step : std::int32_t { Waiting = 0, Tokens, BuyZone, Wounded, Done };
    // The preference that says the first steps have been shown (1) on this device.
    static inline const std::string PrefKey = "FirstStepsShown";

    engine::Ref<PlayerController> player;
    std::vector<engine::Ref<BuyZone>> firstZones;  // the zones shown at the start; paying one ends that step
    engine::Ref<ObjectPooler> pooler;              // its token pool holds the field tokens
    engine::Ref<engine::GameObject> pointer;       // hung over the target in the world; hidden without one
    engine::Ref<engine::GameObject> hintPanel;     // the line of text at the screen's bottom
    engine::Ref<engine::Text> hintText;
    std::string tokensHint = "Pick up the coins";
    std::string zoneHint = "Pay the coins on the pad to build";
    std::string woundedHint = "Carry the wounded to the hospital";
    float pointerHeight = 1.6f;      // [world units] above a token or a wounded soldier
    float zonePointerHeight = 1.0f;  // [world units] above a pad, under its sign
    float bobHeight = 0.35f;         // [world units]

    void Start() override;
    void Update() override;

    Step step() const { return step_; }

  private:
    void OnLevelRestart();
    void Finish();
    void Point(bool show, engine::Vector3 target, const std::string& hint);
    // The cheapest zone still to pay whose pad is shown; null when none.
    BuyZone* ZoneToPay() const;
    bool AnyZonePaid() const;
    bool FindFieldToken(engine::Vector3& at) const;
    bool FindWounded(engine::Vector3& at) const;

    Step step_ = Step::Waiting;
    float bob_ = 0.0f;
};

}  // namespace outpost
