#pragma once
// A texture scrolling along a line in the scene; the game manager advances it every frame.
#include "platform/behaviour.h"
#include "platform/render_model/material.h"

namespace outpost {

class LineAnimation : public engine::Behaviour {
  public:
    float scrollSpeed = 1.0f;       // [texture offset per second of game time]
    engine::MaterialPtr _material;  // content: the line's material ("_MainTex" scrolls)

    // "_MainTex" offset = (game time x scrollSpeed, 0).
    void RotateLine();
};

}  // namespace outpost
