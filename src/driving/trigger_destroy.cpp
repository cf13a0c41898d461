/*
 * Either player's tag sets off the removal; colliders with other tags pass through without effect.
 */
#include "driving/trigger_destroy.h"

#include "platform/game.h"
#include "platform/physics.h"

namespace pradera {

void Trigger_destroy::OnTriggerEnter(Collider& other) {
  GameObject o = other.gameObject();
  if (o.CompareTag("Player") || o.CompareTag("player2")) game().Remove(collider_restart);
}

}  // namespace pradera
