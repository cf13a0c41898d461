#include "shell/carga.h"

namespace pradera {

void Carga::Start() {
  Begin(CargarSiguienteEscena());
  niveles = 0;
}

Sequence Carga::CargarSiguienteEscena() {
  co_await Wait(1.0f);
  // Any other value leaves the loading scene on screen.
  if (state::B_menu::cargaNivel == 1) game().LoadScene(1);
  if (state::B_menu::cargaNivel == 2) game().LoadScene(2);
  if (state::B_menu::cargaNivel == 3) game().LoadScene(3);
}

}  // namespace pradera
