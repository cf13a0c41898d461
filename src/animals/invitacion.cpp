#include "animals/invitacion.h"

#include "platform/animation.h"

namespace pradera {

void Invitacion::Start() {
  reposo_ = ala.transform().localRotation();
  ala.Get<Animation>().Play("saluda");
}

void Invitacion::Update() {
  if (animar->pag == 0) return;
  // The wing's clip player does nothing else, so stopping it leaves the wing where the wave
  // was: put it back down.
  ala.Get<Animation>().Stop();
  ala.transform().SetLocalRotation(reposo_);
  gameObject().SetActive(false);
}

}  // namespace pradera
