#include "components/boton_rotar_fondo.h"

#include "platform/game.h"

namespace pradera {

void Boton_rotar_fondo::Describe(Schema<Boton_rotar_fondo>& s) {
  s.Field("girarIzq", &Boton_rotar_fondo::girarIzq);
  s.Field("girarDer", &Boton_rotar_fondo::girarDer);
  s.Field("cilindro", &Boton_rotar_fondo::cilindro);
  s.Field("rota", &Boton_rotar_fondo::rota);
  s.Method("GirarIzq", &Boton_rotar_fondo::GirarIzq);
  s.Method("GirarDer", &Boton_rotar_fondo::GirarDer);
  s.Method("DejarDeGirar", &Boton_rotar_fondo::DejarDeGirar);
}

void Boton_rotar_fondo::Turn() {
  const float dt = game().deltaTime();
  cilindro.transform().Rotate(Vec3(0, -(dt * static_cast<float>(rota)), 0), Space::Self);
}

void Boton_rotar_fondo::Update() {
  // The limits are tested before each step, so the speed tops out at 51 either way. With both
  // buttons held the two steps cancel and the cylinder is turned twice.
  if (girarIzq) {
    if (rota >= -50) --rota;
    Turn();
  }
  if (girarDer) {
    if (rota <= 50) ++rota;
    Turn();
    return;
  }
  if (girarIzq) return;
  if (rota >= 1) {
    --rota;
    Turn();
  }
  if (rota < 0) {
    ++rota;
    Turn();
  }
}

}  // namespace pradera
