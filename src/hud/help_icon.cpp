/*
 * Steers one arrow object that points from the screen's centre toward a target outside the view.
 * HelpIndicators binds the arrow through Init, then on each pass calls either Off, or On followed
 * by MovingArrow. MovingArrow picks a border by angle, asks Intersect for the crossing point and
 * hands the inset place to MoveArrowTo.
 */
#include "hud/help_icon.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/maths/portable_math.h"
#include "platform/storage.h"
#include "platform/ui/ui.h"

namespace outpost {

using engine::Vector3;

void HelpIcon::Init(engine::GameObject* arrowUI) {
    arrowObject = arrowUI;
    arrowTransform = arrowUI ? &arrowUI->transform() : nullptr;
    Off();
}

void HelpIcon::On() {
    // Called on every pass while the target is off screen, so an arrow already showing is left
    // alone.
    if (arrowObject && !arrowObject->activeSelf()) arrowObject->SetActive(true);
}

void HelpIcon::Off() {
    if (arrowObject && arrowObject->activeSelf()) arrowObject->SetActive(false);
}

void HelpIcon::MovingArrow(Vector3 center, Vector3 t, float angle2) {
    // A point behind the camera is mirrored through the screen's origin, not its centre.
    if (t.z < 0.0f) t = -t;
    // Degrees counted from the right, brought into 0 to 360 for the comparisons below. angle2 is
    // the angle to the top right corner: at 1920 x 1080 about 29.4, so the top border takes 29.4
    // to 150.6.
    float a = engine::maths::Atan2(t.y - center.y, t.x - center.x) * 57.29578f;
    if (a < 0.0f) a += 360.0f;

    int edgeLine;
    engine::Vector2 shift;
    const float o = offset;
    if (a < angle2) {
        edgeLine = 0, shift = {-o, 0.0f};
    } else if (a < 180.0f - angle2) {
        edgeLine = 1, shift = {0.0f, -o};
    } else if (a < 180.0f + angle2) {
        edgeLine = 2, shift = {o, 0.0f};
    } else if (a < 360.0f - angle2) {
        edgeLine = 3, shift = {0.0f, o};
    } else {
        edgeLine = 0, shift = {-o, 0.0f};
    }
    Vector3 q = Intersect(edgeLine, center, t);
    arrowEdge_ = edgeLine;
    MoveArrowTo({q.x + shift.x, q.y + shift.y});
}

void HelpIcon::MoveArrowTo(engine::Vector2 place) {
    // Recorded even when no arrow is bound, so arrowPlace() still answers; the border stays as
    // MovingArrow set it.
    arrowPlace_ = place;
    if (!arrowObject) return;
    if (auto* rt = arrowObject->GetComponent<engine::RectTransform>()) rt->SetScreenPosition(place);
    else if (arrowTransform) arrowTransform->setPosition({place.x, place.y, 0.0f});
}

Vector3 HelpIcon::Intersect(int edgeLine, Vector3 c, Vector3 t) const {
    const int W = engine::Screen::width();
    const int H = engine::Screen::height();
    const float area = static_cast<float>(W * H);  // an integer product, as the border lines use it
    // Both lines have the form A*x + B*y = C and are solved by determinants. At 1920 x 1080,
    // centre (960, 540) and target (2880, 540) meet the right border at (1920, 540).
    const float A1 = t.y - c.y;
    const float B1 = c.x - t.x;
    const float C1 = A1 * c.x + B1 * c.y;
    float A2 = 0, B2 = 0, C2 = 0;
    switch (edgeLine) {
        case 0:
            A2 = static_cast<float>(-H), B2 = 0, C2 = -area;
            break;  // x = W
        case 1:
            A2 = 0, B2 = static_cast<float>(-W), C2 = -area;
            break;  // y = H
        case 2:
            A2 = static_cast<float>(H), B2 = 0, C2 = 0;
            break;  // x = 0
        default:
            A2 = 0, B2 = static_cast<float>(W), C2 = 0;
            break;  // y = 0
    }
    const float D = B1 * A2 - A1 * B2;
    // Only a target mirrored exactly onto the centre has no direction; keep the arrow there.
    if (D == 0.0f) return {c.x, c.y, 0.0f};
    return {(B1 * C2 - C1 * B2) / D, (C1 * A2 - A1 * C2) / D, 0.0f};
}

}  // namespace outpost
