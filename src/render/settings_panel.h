#pragma once
// The settings, reached from the pause panel: the effects' and the music's volumes in steps of
// 10 %, the sound on or off (as M), vibration on or off (only where the device can vibrate), the
// screen shake on blasts and hits, the battery saver (30 frames a second instead of 60), and Back to the pause panel.
// Drawn by the game like the pause panel, with thumb-sized targets: at least 88 pixels on a side on a screen 720 pixels
// across, and inside the screen from 360 x 640 up, upright or on its side (two columns when one does not fit).
#include <string>
#include <vector>

#include "platform/math.h"

namespace outpost::render {

class FontAtlas;
struct UiBatch;

class SettingsPanel {
  public:
    enum class Action {
        None,
        EffectsDown,
        EffectsUp,
        MusicDown,
        MusicUp,
        Sound,
        Vibration,
        ScreenShake,
        BatterySaver,
        Back
    };

    // What the panel shows; the owner applies an action and hands the new state back.
    struct State {
        int effectsVolume = 100;  // [percent]
        int musicVolume = 80;     // [percent]
        bool muted = false;
        bool vibrationSupported = false;  // false: no vibration row at all
        bool vibration = true;
        bool screenShake = true;
        bool batterySaver = false;
        bool operator==(const State&) const = default;
    };
    static constexpr int VolumeStep = 10;  // [percent] per press of - or +

    SettingsPanel();
    void SetState(const State& state);
    const State& state() const { return state_; }

    // Lays the controls out for a screen of this many framebuffer pixels.
    void Layout(int width, int height);
    // The control under a pointer (framebuffer pixels, origin bottom-left); None outside them.
    Action HitTest(engine::Vector2 pointer) const;
    // The dimmed screen, the title, the volume rows and the buttons.
    void Build(const FontAtlas& font, UiBatch& out) const;

    // Every touch target: `name` says what it does ("EffectsDown", "Back"), `label` is drawn on it.
    struct Control {
        Action action;
        std::string name;
        std::string label;
        engine::Vector4 rect;  // x, y, w, h [pixels]
    };
    const std::vector<Control>& controls() const { return controls_; }
    // The volume rows' captions ("Effects 80 %") between their - and + buttons.
    struct Caption {
        std::string text;
        engine::Vector4 rect;
    };
    const std::vector<Caption>& captions() const { return captions_; }

  private:
    void Relabel();
    State state_;
    int width_ = 1, height_ = 1;
    float textSize_ = 24.0f;
    engine::Vector4 title_{0.0f};
    std::vector<Control> controls_;
    std::vector<Caption> captions_;
};

}  // namespace outpost::render
