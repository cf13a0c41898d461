/*
 * Picks a vehicle from the entering collider's tag and, for "Player", the menu's modo flag, then
 * looks up that vehicle and the spawn point by name.
 */
#include "driving/trigger_restart.h"

#include "platform/game.h"
#include "platform/physics.h"
#include "state/game_state.h"

namespace pradera {

void Trigger_restart::OnTriggerEnter(Collider& other) {
  GameObject o = other.gameObject();
  if (o.CompareTag("Player") && !state::B_menu::modo) Reaparece("tractor_poly");
  if (o.CompareTag("Player") && state::B_menu::modo) Reaparece("Auto_jeep");
  if (o.CompareTag("player2")) Reaparece("Auto_Bochinchero");
}

void Trigger_restart::Reaparece(const char* vehicle) {
  // The spawn object is read at the moment of the fall, so wherever it was last moved is where the
  // vehicle lands.
  game().Find(vehicle).transform().SetPosition(game().Find("spawn").transform().position());
  game().Find(vehicle).transform().SetRotation(game().Find("spawn").transform().rotation());
  game().Find(vehicle).Get<Rigidbody>().SetVelocity(Vec3(0, 0, 0));
}

}  // namespace pradera
