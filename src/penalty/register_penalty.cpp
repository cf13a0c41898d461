/*
 * Registers the scene's component classes by name; Add takes type and name separately, so renaming
 * a class leaves its registered name unchanged.
 */
#include "penalty/register_penalty.h"

#include "penalty/atajar.h"
#include "penalty/color_pelotas.h"
#include "penalty/pelota_colision.h"
#include "penalty/restart_pelota.h"

namespace pradera {

void RegisterPenaltyComponents(ClassRegistry& registry) {
  registry.Add<Color_pelotas>("Color_pelotas");
  registry.Add<Pelota_colision>("Pelota_colision");
  registry.Add<Restart_pelota>("Restart_pelota");
  registry.Add<Atajar>("Atajar");
}

}  // namespace pradera
