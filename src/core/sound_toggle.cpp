#include "core/sound_toggle.h"

#include "platform/audio/audio.h"
#include "platform/input.h"
#include "platform/log.h"

namespace outpost {

void SoundToggle::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::M)) return;
    engine::Audio::ToggleMuted();
    engine::Log::Info(engine::Audio::muted() ? "Sound off" : "Sound on");
}

}  // namespace outpost
