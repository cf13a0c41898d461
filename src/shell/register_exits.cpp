/*
 * Adds five components to the registry, each under its own class name. RegisterShellComponents
 * already calls this with the registry it is given.
 */
#include "shell/register_exits.h"

#include "shell/ad_mob_script.h"
#include "shell/escenas.h"
#include "shell/saliendo.h"
#include "shell/scape.h"
#include "shell/volver.h"

namespace pradera {

void RegisterExitComponents(ClassRegistry& registry) {
  registry.Add<AdMobScript>("AdMobScript");
  registry.Add<Escenas>("Escenas");
  registry.Add<Saliendo>("Saliendo");
  registry.Add<Scape>("Scape");
  registry.Add<Volver>("Volver");
}

}  // namespace pradera
