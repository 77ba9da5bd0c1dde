#pragma once
// Counts raises of one event (listeners are dropped with the game's statics after every test).
#include "platform/event.h"
#include "platform/object.h"

namespace outpost::testing {

struct EventCounter {
    int count = 0;
    explicit EventCounter(engine::Event& e) {
        e.AddListener(static_cast<const engine::Object*>(nullptr), [this] { ++count; });
    }
};

}  // namespace outpost::testing
