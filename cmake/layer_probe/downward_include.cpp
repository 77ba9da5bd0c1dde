// The control for the planted upward include: combat may include the core and the engine, so this
// builds under the same flags the combat library has.
#include "core/damageable.h"
#include "platform/math.h"

int LayerProbeDownward() { return 0; }
