#include "moblib/services/MobPurge.h"

// The engine's caches are released here once the engine offers them.
void MobPurgeData(int) {}
