#include "animals/register_animals.h"

#include "animals/animar.h"

namespace pradera {

void RegisterAnimalsComponents(ClassRegistry& registry) { registry.Add<Animar>("Animar"); }

}  // namespace pradera
