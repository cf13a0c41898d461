#include "penalty/atajar.h"

#include "platform/game.h"

namespace pradera {

void Atajar::Describe(Schema<Atajar>& s) {
  s.Field("moveSpeed", &Atajar::moveSpeed).Field("count", &Atajar::count).Field("tope", &Atajar::tope);
}

void Atajar::Update() {
  const float dt = game().deltaTime();
  if (count > 10) {
    count = 0;
    tope = false;
  } else if (count < -10) {
    count = 0;
    tope = true;
  }
  // The position is set directly and never clamped, so legs may differ by a frame's move.
  if (tope) {
    count += dt;
    transform().Translate(Vec3(-moveSpeed * dt, 0, 0), Space::Self);
  } else {
    count -= dt;
    transform().Translate(Vec3(moveSpeed * dt, 0, 0), Space::Self);
  }
}

}  // namespace pradera
