#pragma once
// The parade's opening invitation: while nothing has been tapped yet, the chick waves and a soft
// light pulses under it, where the child should tap. The first tap of the parade ends both.
// Sits on the pulsing light itself, which it hides.
#include "animals/animar.h"
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Invitacion : public Component {
 public:
  ComponentRef<Animar> animar;
  GameObject ala;  // the chick's wing, with its "saluda" clip

  static void Describe(Schema<Invitacion>& s) {
    s.Field("animar", &Invitacion::animar).Field("ala", &Invitacion::ala);
  }

  void Start() override;
  void Update() override;

 private:
  Quat reposo_{1, 0, 0, 0};  // the wing at rest
};

}  // namespace pradera
