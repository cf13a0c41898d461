/*
 * Looks the player up by tag and publishes it as the one target shared through state::Agente.
 */
#include "driving/toro_sigue.h"

#include "platform/game.h"
#include "state/game_state.h"

namespace pradera {

void ApuntarAlJugador(Component& from) {
  GameObject player = from.game().FindWithTag("Player");
  if (!player) ThrowMissing("no active object tagged 'Player'");
  state::Agente::destino = player;
}

}  // namespace pradera
