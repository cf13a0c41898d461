/*
 * Puts eight component classes into the registry, each under its own name.
 */
#include "components/register_components.h"

#include "components/advanced_lod.h"
#include "components/ambiente_navidad.h"
#include "components/aparece_boton.h"
#include "components/boton_rotar_fondo.h"
#include "components/cambio_color.h"
#include "components/color_random.h"
#include "components/destroy.h"
#include "components/sonidos_menu.h"

namespace pradera {

// The names are plain strings, so renaming a class does not change the name it is registered
// under. A new component needs its include above and a line here.
void RegisterReusableComponents(ClassRegistry& registry) {
  registry.Add<AdvancedLOD>("AdvancedLOD");
  registry.Add<AmbienteNavidad>("AmbienteNavidad");
  registry.Add<ApareceBoton>("ApareceBoton");
  registry.Add<Boton_rotar_fondo>("Boton_rotar_fondo");
  registry.Add<CambioColor>("CambioColor");
  registry.Add<Color_random>("Color_random");
  registry.Add<Destroy>("Destroy");
  registry.Add<Sonidos_menu>("Sonidos_menu");
}

}  // namespace pradera
