#pragma once
#include <memory>
#include <string>

#include "engine/core/devices.h"

namespace pradera {

// Where built navmeshes are kept for the next run: $XDG_CACHE_HOME/pradera (or
// ~/.cache/pradera); none in the page, whose files do not last.
std::string NavMeshFolder();

// Recast/Detour where the build has it; none where it has not (a browser build whose cache has
// no Recast/Detour), and then navigation agents stand still.
std::unique_ptr<NavigationDevice> MakeNavigation();

}  // namespace pradera
