#pragma once
#include <memory>

#include "engine/core/devices.h"

namespace pradera {

// Recast/Detour where the build has it; none where it has not (the browser build for now), and
// then navigation agents stand still.
std::unique_ptr<NavigationDevice> MakeNavigation();

}  // namespace pradera
