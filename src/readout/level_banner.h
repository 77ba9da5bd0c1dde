#pragma once
// What the game says at the turns of a level, in a banner across the middle of the screen: the
// level's number and title as it starts, a short message when the player falls (the level is
// built again three seconds later), "Capture the flag!" when the last enemy falls, and "Level N
// complete" once the captured flag is up, with a burst of confetti. It only listens and shows; it changes nothing in
// play.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui/ui.h"

namespace outpost {

class Confetti;
class FuckingFlag;

class LevelBanner : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> panel;  // the banner's backing; hidden while nothing is said
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> backing;
    engine::Ref<FuckingFlag> flag;  // its capture fill tells when the flag is up
    engine::Ref<Confetti> confetti;
    std::vector<std::string> levelNames;    // by level index, shown under the number as it starts
    std::string titleFormat = "Level {n}";  // {n}: the level's number, 1 for the first
    std::string completeFormat = "Level {n} complete";
    std::string fallenText = "You fell!\nThe level starts again";
    std::string captureCallText = "Capture the flag!";  // when the last enemy falls
    float titleTime = 3.0f;                             // [seconds] how long each message stays
    float completeTime = 5.0f;
    float fallenTime = 3.0f;
    float captureCallTime = 4.0f;
    float fadeTime = 0.35f;  // [seconds] fade in and out

    void Start() override;
    void Update() override;

    // What the banner says now ("" when hidden), for tests.
    const std::string& shownText() const;

  private:
    void Show(const std::string& message, float seconds);
    void OnLevelRestart();
    void OnPlayerDead();
    void OnLevelComplete();

    std::int32_t playing_ = 0;  // the level being played, as of its generation
    float age_ = 0.0f, life_ = 0.0f;
    bool captured_ = false;  // the banner for this level's capture has been shown
    std::string message_;
    engine::Color textColor_{1, 1, 1, 1}, backingColor_{0, 0, 0, 0.55f};
};

// Paper pieces that burst from the top of the screen and flutter down for a few seconds. Their
// paths come from each piece's index, not from any random generator.
class Confetti : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::RectTransform>> pieces;  // children of the overlay, hidden at rest
    float lifetime = 3.5f;                                   // [seconds]
    void Burst();
    bool playing() const { return playing_; }
    void Update() override;

  private:
    void Place(std::size_t i, float t);
    bool playing_ = false;
    float time_ = 0.0f;
};

// `format` with every "{n}" replaced by `n`.
std::string FormatLevel(const std::string& format, std::int32_t n);

}  // namespace outpost
