#include "units/body_carrier.h"

namespace outpost {

BodyCarrier BodyCarrier::player;

}  // namespace outpost
