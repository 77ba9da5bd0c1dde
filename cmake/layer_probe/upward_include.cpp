// Planted on purpose: combat lies below the units, so this include must not compile in the combat
// library. The layer check builds it and expects the build to fail on exactly this line.
#include "units/soldier.h"

int LayerProbeUpward() { return 0; }
