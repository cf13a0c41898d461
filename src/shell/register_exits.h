#pragma once
#include "platform/schema.h"

namespace pradera {

// The exits, the back key and the advert: Escenas, Volver, Saliendo, Scape, AdMobScript.
void RegisterExitComponents(ClassRegistry& registry);

}  // namespace pradera
