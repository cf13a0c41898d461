#pragma once
#include "platform/schema.h"

namespace pradera {
// Menu, loading, exits, advert and game-over components.
void RegisterShellComponents(ClassRegistry& r);
}  // namespace pradera
