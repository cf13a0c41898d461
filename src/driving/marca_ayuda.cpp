/*
 * Copies the assist preference to its own object's active state, once, on start.
 */
#include "driving/marca_ayuda.h"

#include "platform/game.h"

namespace pradera {

void MarcaAyuda::Start() { gameObject().SetActive(game().preferences().assist); }

}  // namespace pradera
