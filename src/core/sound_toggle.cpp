/*
 * Polls the keyboard every frame and flips the mute state when M goes down.
 */
#include "core/sound_toggle.h"

#include "platform/audio/audio.h"
#include "platform/input.h"

namespace outpost {

void SoundToggle::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::M)) return;
    engine::Audio::ToggleMuted();
}

}  // namespace outpost
