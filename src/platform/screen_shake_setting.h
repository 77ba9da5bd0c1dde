#pragma once
// Whether the picture may shake on nearby blasts and when the player is hurt ("Screen shake" in
// the settings): some players find any motion of the picture uncomfortable. Only the drawing
// shakes, so the setting never changes the game.
namespace engine {

class ScreenShakeSetting {
  public:
    static constexpr const char* EnabledPreference = "ScreenShake";  // 1 on (the default), 0 off

    static bool enabled();
    static void SetEnabled(bool enabled);
};

}  // namespace engine
