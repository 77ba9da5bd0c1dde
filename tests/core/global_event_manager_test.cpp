// The event bus: each raise reaches its own listeners in order and skips destroyed owners.
#include <string>
#include <vector>

#include "core/global_event_manager.h"
#include "core_test_support.h"
#include "platform/behaviour.h"

namespace outpost {
namespace {

using testing::CoreTest;
using GlobalEventManagerTest = CoreTest;

// Checks the static event bus with small listeners that write their name into a shared log, so the
// log shows who was called and in what order. The owners are components in the test's world, which
// lets a test destroy one and see how a later raise treats it. The log is held by raw pointer, so
// events may be raised only while it is in scope.
struct Listener : engine::Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Heard() { log->push_back(name); }
};

TEST_F(GlobalEventManagerTest, EachRaiseCallsOnlyItsOwnEventsListenersInOrder) {
    struct Case {
        engine::Event* event;
        void (*raise)();
    };
    // Pairs each event with the function that raises it; a new event needs a row here to be
    // covered.
    const std::vector<Case> cases{
        {&GlobalEventManager::OnPlayerLoadNewBody, &GlobalEventManager::PlayerLoadNewBody},
        {&GlobalEventManager::OnPlayerUnloadNewBody, &GlobalEventManager::PlayerUnloadNewBody},
        {&GlobalEventManager::OnPlayerTakeDrop, &GlobalEventManager::PlayerTakeDrop},
        {&GlobalEventManager::OnPlayerDead, &GlobalEventManager::PlayerDead},
        {&GlobalEventManager::OnLevelRestart, &GlobalEventManager::LevelRestart},
        {&GlobalEventManager::OnLevelComplete, &GlobalEventManager::LevelComplete},
    };
    std::vector<std::string> log;
    // All listeners are registered before the first raise, so a raise that reached another event's
    // listeners would leave extra names in the log. Event 2, for example, must give exactly 2a,
    // 2b.
    for (std::size_t i = 0; i < cases.size(); ++i)
        for (const char* suffix : {"a", "b"}) {
            auto* l = world->CreateGameObject("l")->AddComponent<Listener>();
            l->log = &log;
            l->name = std::to_string(i) + suffix;
            cases[i].event->AddListener(l, &Listener::Heard);
        }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        log.clear();
        cases[i].raise();
        EXPECT_EQ(log, (std::vector<std::string>{std::to_string(i) + "a", std::to_string(i) + "b"})) << i;
    }
}

TEST_F(GlobalEventManagerTest, DestroyedOwnersAreSkippedAndRaisingWithoutListenersDoesNothing) {
    GlobalEventManager::LevelComplete();  // nobody listens: nothing happens
    std::vector<std::string> log;
    auto* gone = world->CreateGameObject("gone")->AddComponent<Listener>();
    gone->log = &log;
    gone->name = "gone";
    auto* kept = world->CreateGameObject("kept")->AddComponent<Listener>();
    kept->log = &log;
    kept->name = "kept";
    GlobalEventManager::OnPlayerDead.AddListener(gone, &Listener::Heard);
    GlobalEventManager::OnPlayerDead.AddListener(kept, &Listener::Heard);
    world->Destroy(&gone->gameObject());
    // Destruction takes effect with the frame; the raise after it must find the owner gone.
    world->StepFrames(1);
    GlobalEventManager::PlayerDead();
    EXPECT_EQ(log, std::vector<std::string>{"kept"});
    EXPECT_EQ(GlobalEventManager::OnPlayerDead.listenerCount(), 2u);  // never removed, only skipped
}

}  // namespace
}  // namespace outpost
