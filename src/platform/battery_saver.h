#pragma once
// How many frames a second the screen is drawn at most. A phone's display may refresh at 90 or
// 120 Hz, but the game is paced for 60, so more frames would only spend the battery; with the
// player's "Battery saver" on, 30. Only the drawing is capped: each frame steps the game by the
// real time since the last, so the game's clock runs the same.
namespace engine {

class BatterySaver {
  public:
    static constexpr const char* EnabledPreference = "BatterySaver";  // 1 on, 0 off (the default)
    static constexpr int NormalFrameRate = 60;                        // [frames a second]
    static constexpr int SaverFrameRate = 30;

    static bool enabled();
    static void SetEnabled(bool enabled);
    // The most frames a second to draw: 60, or 30 with the saver on; lower when the game's own
    // target (`targetRate`, 0 for none) is lower.
    static int MaxFrameRate(int targetRate = 0);
};

}  // namespace engine
