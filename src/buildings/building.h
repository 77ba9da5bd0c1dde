#pragma once
// The base of the four buildings. One trigger volume serves the buy zone and, once it is paid,
// the building: while the player stands inside, the building ticks every TokenFlyUnload seconds
// and each tick either pays one token into the buy zone or lets the open building take what it
// takes. A building that keeps tokens shows them as a stack of slot tokens. Each frame a
// production timer runs while isProgress is set and calls ProgressFunc when a cycle completes.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/call_method.h"
#include "core/game_types.h"
#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/transform.h"
#include "platform/ui/ui.h"

namespace engine {
class Collider;
}

namespace outpost {

class BuyZone;
class ProgressBar;

class Building : public engine::Behaviour {
  public:
    engine::Ref<BuyZone> buyZone;               // content
    engine::Ref<ProgressBar> progressBar;       // content: shows the production timer
    engine::Ref<engine::Text> maxSlotsText;     // content: written by UpdateSlotsText
    bool tokenStock = false;                    // content: the building keeps slot tokens
    engine::Ref<engine::Transform> tokenPoint;  // content: base of the slot stack, end of paid tokens
    engine::TemplatePtr tokenTemplate;          // content: the slot token
    std::int32_t maxSlots = 5;                  // token slots (the hospital: wounded it holds)
    float progressTime = 8.0f;                  // [seconds, > 0] one production cycle
    // What the building says when its work is out (a soldier sent, a box down): its kind row's.
    std::optional<GameSound> readySound;

    // Kept by the building's own logic; public so that tests and tools can read them.
    bool isOpen = false;                                  // the buy zone has been paid
    bool isProgress = false;                              // the production timer runs
    float curTickRate = 0.0f;                             // [seconds] to the next contact tick; starts due at once
    float progressTimer = 0.0f;                           // [seconds] run in the current cycle
    std::int32_t curTokens = 0;                           // 0 <= curTokens <= maxSlots
    std::vector<engine::Ref<engine::GameObject>> tokens;  // the slot tokens; entry i is slot i

    // The virtual operations, in slot order.
    virtual void BuyZoneOpen() = 0;      // what the open building does on one contact tick
    virtual void ProgressFunc() = 0;     // a production cycle completed
    virtual void UpdateSlotsText() = 0;  // rewrite the building's labels
    virtual void LevelRestart() = 0;     // reset for a new level; overrides begin with Restart()
    void Start() override;               // buy zone at full price, bar empty, slots made, listens to OnLevelRestart
    virtual void PurchasedBuild();       // the buy zone was paid in full: opens the building
    virtual void PlusToken();            // shows the next slot token

    // The contact tick, each physics step for each collider staying in the trigger volume.
    void OnTriggerStay(engine::Collider& other) override;
    // The production timer, each frame.
    void Update() override;

    void MinusToken();                                 // hides the top slot token
    void MinusAllTokens();                             // hides every slot token
    bool CheckTokens() const;                          // curTokens > 0
    void PlayReadySound(engine::Vector3 where) const;  // heard from `where`; nothing without one

    // Waits `delay` seconds of game time on this behaviour, then calls callMethod once.
    engine::Routine Delay(CallMethod callMethod, float delay);

  protected:
    void Restart();       // closed again at full price, timer and bar cleared, slots emptied
    void CreateTokens();  // lays out maxSlots hidden, never-collectable slot tokens
    void FlyToken();      // takes the player's top token into the next free slot
};

}  // namespace outpost
