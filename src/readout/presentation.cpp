/*
 * Recognises presentation objects by the Presentation component found on them.
 */
#include "readout/presentation.h"

#include "platform/game_object.h"

namespace outpost {

bool IsPresentation(const engine::GameObject& object) { return object.GetComponent<Presentation>() != nullptr; }

}  // namespace outpost
