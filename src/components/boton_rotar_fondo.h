#pragma once
// Turns a background cylinder while one of two buttons is held. The speed (degrees per second)
// steps by one per frame, up to -51 or 51, and back to 0 once the buttons are let go.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Boton_rotar_fondo : public Component {
 public:
  bool girarIzq = false;
  bool girarDer = false;
  GameObject cilindro;
  int rota = 0;

  static void Describe(Schema<Boton_rotar_fondo>& s);

  void Update() override;
  void GirarIzq() { girarIzq = true; }
  void GirarDer() { girarDer = true; }
  void DejarDeGirar() {
    girarIzq = false;
    girarDer = false;
  }

 private:
  void Turn();
};

}  // namespace pradera
