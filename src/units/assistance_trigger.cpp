#include "units/assistance_trigger.h"

namespace outpost {

void AssistanceTrigger::OnTriggerStay(engine::Collider&) {}

}  // namespace outpost
