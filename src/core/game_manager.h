#pragma once
// Boots the game (shared generator, saved level, first level) and hosts the frame routines that
// other parts ask for: delayed calls and object flights. They run on this behaviour, which lives
// for the whole run, so they complete even when the object that asked is deactivated or the level
// is regenerated; nothing cancels them.
#include <cstdint>

#include "core/call_method.h"
#include "core/save_manager.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/transform.h"

namespace outpost {

class LevelManager;
class LineAnimation;

class GameManager : public engine::Behaviour {
  public:
    static engine::Ref<GameManager> instance;  // empty once it is destroyed

    engine::Ref<LevelManager> levelManager;  // content: the level cycle
    // content: the player. Its behaviour (PlayerController) lives above the core, which only keeps
    // it for everyone else: they reach it as ThePlayer() (player/player_controller.h).
    engine::Ref<engine::Behaviour> playerController;
    engine::Ref<LineAnimation> lineAnimation;  // content: the scrolling line
    ::outpost::SaveData saveData;              // last index read from or written to the file

    void Awake() override;      // instance; Initialization(); LoadData()
    void Start() override;      // 60 fps, no vsync, first level
    void Update() override;     // RotateLine
    void OnDestroy() override;  // clears instance if it is us

    void Initialization();  // GlobalVar::Init
    void LoadData();        // saveData from the file; GlobalVar::level = saveData.lvl
    void SaveData();        // saveData.lvl = GlobalVar::level; written to the file
    void LoadNextLevel();   // forwards to the level manager

    // Calls callMethod once after `delay` seconds of game time (0: on the next frame).
    void DelayMethod(CallMethod callMethod, float delay);
    // Flies `a` onto the stacking place `count` x `offset` above `b` for `time` seconds, then
    // places it (re-parented to `b` when setParent; deactivated unless isActive). See MoveObjectTo.
    void StackingObject(engine::Transform* a, engine::Transform* b, float offset, std::int32_t count, bool setParent,
                        bool isActive, float time, bool convertWorld);

    // The routines themselves. Start them with StartCoroutine on this behaviour (which is what
    // DelayMethod and StackingObject do); the first step runs inside that call.
    engine::Routine Delay(CallMethod callMethod, float delay);
    // Each frame while timer <= time: timer += deltaTime, t = clamp01(timer) (seconds, not a
    // fraction of `time`), a moves the fraction t of what is left towards the target and turns
    // towards b. Then a jumps into place. Ends without effect once a or b has been destroyed.
    engine::Routine MoveObjectTo(engine::Transform* a, engine::Transform* b, float offset, std::int32_t count,
                                 bool setParent, bool isActive, float time, bool convertWorld);
};

}  // namespace outpost
