/*
 * When a player's vehicle leaves the trigger, a sequence plays the sound, clones the effect,
 * changes the banner's texture and moves the object named "spawn" to the checkpoint just passed.
 * The count of passes, not the identity of this trigger, picks the place.
 */
#include "driving/trigger_chequear.h"

#include "platform/audio.h"
#include "platform/game.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace pradera {

void Trigger_chequear::Describe(Schema<Trigger_chequear>& s) {
  s.Field("part", &Trigger_chequear::part);
  s.Field("chek", &Trigger_chequear::chek);
  s.Field("pancarta", &Trigger_chequear::pancarta);
  s.Field("activa", &Trigger_chequear::activa);
  s.Field("chek1", &Trigger_chequear::chek1);
  s.Field("chek2", &Trigger_chequear::chek2);
  s.Field("chek3", &Trigger_chequear::chek3);
  s.Field("chek4", &Trigger_chequear::chek4);
  s.Field("chek5", &Trigger_chequear::chek5);
}

void Trigger_chequear::Start() { num_chequea = 0; }

void Trigger_chequear::OnTriggerExit(Collider& other) {
  GameObject o = other.gameObject();
  if (o.CompareTag("Player") || o.CompareTag("player2")) Begin(Chekea());
}

Sequence Trigger_chequear::Chekea() {
  Get<AudioSource>().PlayOneShot(chek);
  game().Clone(part, transform().position(), transform().rotation());
  pancarta.Get<MeshRenderer>().material().mainTexture = activa;
  // Done ahead of the wait, so the spawn point does not lag a second behind the pass.
  Lugar_reinicia();
  // The sound plays on this object's own emitter, which goes away with the object, so removal is
  // held back.
  co_await Wait(1.0f);
  game().Remove(gameObject());
}

void Trigger_chequear::Lugar_reinicia() {
  ++num_chequea;
  if (num_chequea < 1 || num_chequea > 5) {
    num_chequea = 0;  // a sixth pass starts the count again; the spawn point stays
    return;
  }
  const GameObject places[] = {chek1, chek2, chek3, chek4, chek5};
  // The count starts at 1 and the array at 0: the third pass reads places[2], which is chek3.
  const GameObject& place = places[num_chequea - 1];
  game().Find("spawn").transform().SetPosition(place.transform().position());
  game().Find("spawn").transform().SetRotation(place.transform().rotation());
}

}  // namespace pradera
