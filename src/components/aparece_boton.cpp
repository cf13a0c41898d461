/*
 * Does the delayed reveal as a sequence, so Start returns without waiting.
 */
#include "components/aparece_boton.h"

namespace pradera {

Sequence ApareceBoton::ApareceButton() {
  co_await Wait(2.0f);
  boton.SetActive(true);
}

}  // namespace pradera
