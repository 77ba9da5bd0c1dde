#pragma once
// Input read by the game: the joystick axes "Horizontal" and "Vertical" in [-1, 1] and keys that
// went down this frame. A source (the window, a script, a test) fills the state once per frame.
#include <bitset>
#include <string_view>
#include <vector>

namespace engine {

// NextLevel is no key of a keyboard: the level-end panel's "Next level" button, pressed on the
// screen, reaches the game as it (and is recorded and replayed like a key).
enum class KeyCode : int { None = 0, Q, W, E, R, A, S, D, Up, Down, Left, Right, Space, Escape, M, NextLevel, Count };

struct InputState {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    std::bitset<static_cast<int>(KeyCode::Count)> held;
    std::bitset<static_cast<int>(KeyCode::Count)> down;  // went down this frame
};

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Writes the state for the frame that starts at game time `time` (unscaled frame count too).
    virtual void Sample(double realTime, InputState& state) = 0;
};

class Input {
  public:
    static float GetAxis(std::string_view name);  // "Horizontal" or "Vertical"; 0 for others
    static bool GetKeyDown(KeyCode key);
    static const InputState& state();
    // Used by the world once per frame.
    static void Sample(InputSource* source, double realTime);
    static void Reset();
};

// A timeline of input states: each entry holds from its time until the next entry's time.
// Keys listed in an entry count as pressed in the first frame at or after that time.
class ScriptedInput final : public InputSource {
  public:
    struct Entry {
        double time = 0.0;  // [seconds of real frame time since the world started]
        float horizontal = 0.0f;
        float vertical = 0.0f;
        std::vector<KeyCode> keys;
    };
    ScriptedInput() = default;
    explicit ScriptedInput(std::vector<Entry> entries);
    void Add(Entry e);
    void Sample(double realTime, InputState& state) override;

  private:
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
    float h_ = 0.0f, v_ = 0.0f;
};

// Sets the axes directly; for tests.
class ManualInput final : public InputSource {
  public:
    float horizontal = 0.0f, vertical = 0.0f;
    std::vector<KeyCode> pressNext;  // reported as down in the next sampled frame only
    void Sample(double, InputState& state) override;
};

}  // namespace engine
