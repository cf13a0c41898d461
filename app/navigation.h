#pragma once
#include <memory>

#include "engine/core/devices.h"

namespace pradera {

// Recast/Detour where the build has it; none where it has not (a browser build whose cache has
// no Recast/Detour), and then navigation agents stand still.
std::unique_ptr<NavigationDevice> MakeNavigation();

}  // namespace pradera
