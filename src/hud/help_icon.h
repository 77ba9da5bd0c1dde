#pragma once
// Sits on anything the player may need to find (a fallen ally, the hospital, the supply drop, the
// flag). While registered with the help indicators it owns one arrow at the screen's edge.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace outpost {

class HelpIcon : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> arrowObject;  // the arrow bound by the help indicators
    engine::Ref<engine::Transform> arrowTransform;
    float offset = 65.0f;  // [pixels] how far the arrow is pulled in from the screen's border

    void Init(engine::GameObject* arrowUI);
    void On();
    void Off();
    // Puts the arrow where the line from the centre toward the target meets the border.
    void MovingArrow(engine::Vector3 center, engine::Vector3 targetPosOnScreen, float angle2);
    // Meeting point of the line centre → target with border `edgeLine` (0 right, 1 top, 2 left, 3 bottom).
    engine::Vector3 Intersect(int edgeLine, engine::Vector3 center, engine::Vector3 targetPosOnScreen) const;
    // Where the last MovingArrow put the arrow [pixels] and on which border; MoveArrowTo puts it
    // elsewhere (the help indicators spread arrows that would lie on one another).
    engine::Vector2 arrowPlace() const { return arrowPlace_; }
    int arrowEdge() const { return arrowEdge_; }
    void MoveArrowTo(engine::Vector2 place);

  private:
    engine::Vector2 arrowPlace_{0.0f};
    int arrowEdge_ = 0;
};

}  // namespace outpost
