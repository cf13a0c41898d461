#pragma once
#include "platform/schema.h"

namespace pradera {

// The component classes of the animals scene.
void RegisterAnimalsComponents(ClassRegistry& registry);

}  // namespace pradera
