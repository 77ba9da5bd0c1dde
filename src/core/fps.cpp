/*
 * Polls four independent developer keys each frame. They are tested in a fixed order, so W and E
 * pressed in the same frame leave the time scale at 1.
 */
#include "core/fps.h"

#include <string>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/time.h"

namespace outpost {

void FPS::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Q)) {
        engine::ScreenCapture::CaptureScreenshot("screen_" + std::to_string(number) + ".png");
        // The count lives only in this object: a fresh one starts again at screen_0.png.
        number += 1;
        engine::Log::Info("SCREEEEEN");
    }
    if (Input::GetKeyDown(KeyCode::W)) {
        engine::Time::setTimeScale(0.0f);
        engine::Log::Info("timeScale 0");
    }
    if (Input::GetKeyDown(KeyCode::E)) {
        engine::Time::setTimeScale(1.0f);
        engine::Log::Info("timeScale 1");
    }
    if (Input::GetKeyDown(KeyCode::R)) {
        // Only the preference store: the reached level lives in the save file and survives.
        engine::PlayerPrefs::DeleteAll();
        engine::Log::Info("DELETE SAVE");
    }
}

}  // namespace outpost
