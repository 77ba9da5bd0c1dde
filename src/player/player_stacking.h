#pragma once
// The stack of tokens on the player's back. Tokens arrive by a flight of the game manager and
// leave from the top; at most one token is taken per 0.1 s cooldown.
#include <cstdint>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace outpost {

class PlayerStacking : public engine::Behaviour {
  public:
    static constexpr float CooldownTime = 0.1f;   // [seconds] between two tokens taken
    static constexpr float TokenFlyTime = 0.25f;  // [seconds] flight from the field onto the back

    engine::Ref<engine::Transform> tokenPosition;            // content: base of the stack; tokens become its children
    std::vector<engine::Ref<engine::Transform>> transforms;  // carried tokens by stack place, 0 at the bottom
    std::int32_t tokenCount = 0;                             // places 0 .. tokenCount - 1 of `transforms` are the stack
    std::int32_t maxCount = 50;                              // [tokens] must be final before Init
    bool isCoolDown = false;                                 // a token was taken less than CooldownTime ago

    // Makes `maxCount` empty places. Called once by the player controller at its creation.
    void Init();
    // Takes `token` onto the top of the stack; false when the stack is full or cooling down.
    bool AddToken(engine::Transform* token);
    // Sends the top token to stack place `tokenNumber` at `endPosition`; false when empty.
    bool DeleteToken(engine::Transform* endPosition, std::int32_t tokenNumber, float time, bool isActive,
                     bool convertWorld);
    // Empties the stack and hides every pooled token (on the back and on the field alike).
    void Restart();
    void Cooldown();
};

}  // namespace outpost
