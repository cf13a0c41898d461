/*
 * Adds both classes to the registry, each under a name equal to its class name.
 */
#include "animals/register_animals.h"

#include "animals/animar.h"
#include "animals/invitacion.h"

namespace pradera {

void RegisterAnimalsComponents(ClassRegistry& registry) {
  registry.Add<Animar>("Animar");
  registry.Add<Invitacion>("Invitacion");
}

}  // namespace pradera
