#pragma once
#include "platform/schema.h"

namespace pradera {

// The engine's own components: audio, animation, rendering, UI, physics state, navigation
// agents and terrains.
void RegisterBuiltinComponents(ClassRegistry& r);

}  // namespace pradera
