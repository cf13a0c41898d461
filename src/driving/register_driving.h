#pragma once
#include "platform/schema.h"

namespace pradera {

// The driving scene's components: rules, spawner, controls, camera, chasers, courses, effects.
void RegisterDrivingComponents(ClassRegistry& registry);

}  // namespace pradera
