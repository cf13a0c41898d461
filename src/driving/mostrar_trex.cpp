/*
 * Both Start and AnimTrex test the same mode flag and do nothing while it is off.
 */
#include "driving/mostrar_trex.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "state/game_state.h"

namespace pradera {

void MostrarTrex::Describe(Schema<MostrarTrex>& s) {
  s.Field("tRex", &MostrarTrex::tRex);
  s.Field("cam", &MostrarTrex::cam);
  s.Field("ruge", &MostrarTrex::ruge);
  s.Method("AnimTrex", &MostrarTrex::AnimTrex);
}

void MostrarTrex::Start() {
  if (!state::B_menu::modo) return;
  // Space::Self makes this 20 units along the camera's own x axis, whichever way it faces in the
  // world.
  cam.transform().Translate(Vec3(20, 0, 0), Space::Self);
  tRex.SetActive(true);
}

void MostrarTrex::AnimTrex() {
  if (!state::B_menu::modo) return;
  Get<AudioSource>().PlayOneShot(ruge);
  tRex.Get<Animation>().CrossFade("gana");
}

}  // namespace pradera
