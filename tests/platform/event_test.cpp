// The event bus building block: order, skipping destroyed owners, re-entrancy.
#include <gtest/gtest.h>

#include <vector>

#include "platform/behaviour.h"
#include "platform/event.h"
#include "platform/world.h"

using namespace engine;

namespace {
// Records who was called: Heard appends this listener's id to a vector the test owns. Neither
// field has an initial value, so both must be set before the event is raised.
struct Listener : Behaviour {
    std::vector<int>* calls;
    int id;
    void Heard() { calls->push_back(id); }
};
}  // namespace

TEST(EventTest, CallsInOrderAddedAndSkipsDestroyedOwners) {
    World world;
    std::vector<int> calls;
    Event e;
    e.Raise();  // no listeners: nothing happens
    Listener* ls[3];
    for (int i = 0; i < 3; ++i) {
        ls[i] = world.CreateGameObject("l")->AddComponent<Listener>();
        ls[i]->calls = &calls;
        ls[i]->id = i;
        e.AddListener(ls[i], &Listener::Heard);
    }
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
    world.Destroy(&ls[1]->gameObject());
    e.Raise();  // destruction is not flushed yet: still heard
    world.StepFrames(1);
    // Drops the ids of the earlier raises, so the next check sees only the raise made after the
    // flush.
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{0, 2}));
}

TEST(EventTest, ListenersAddedWhileRaisingWaitForTheNextRaise) {
    World world;
    Event e;
    int late = 0;
    auto* owner = world.CreateGameObject("o")->AddComponent<Listener>();
    e.AddListener(owner, [&] {
        // Each raise adds one listener until five exist. The second raise runs the one added by
        // the first and adds another that must wait, so late is 1 and not 2.
        if (e.listenerCount() < 5) e.AddListener(owner, [&] { ++late; });
    });
    e.Raise();
    EXPECT_EQ(late, 0);
    e.Raise();
    EXPECT_EQ(late, 1);
}
