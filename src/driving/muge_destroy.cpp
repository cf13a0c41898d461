/*
 * A touch by a listed tag hides the vehicle and clones the wreck at this object's own position and
 * rotation. Destruir is also registered by name, so it can run without a touch.
 */
#include "driving/muge_destroy.h"

#include "platform/game.h"
#include "platform/physics.h"

namespace pradera {

void Muge_destroy::Describe(Schema<Muge_destroy>& s) {
  s.Field("tractor", &Muge_destroy::tractor);
  s.Field("destruido", &Muge_destroy::destruido);
  s.Method("Destruir", &Muge_destroy::Destruir);
}

void Muge_destroy::OnTriggerEnter(Collider& other) {
  // The tag "toro" is left out, so the bull passes through this handler with no effect.
  static constexpr const char* kAnimales[] = {"pollito", "gallina", "gallo", "pavo",  "paloma",   "gato",
                                              "perro",   "cabra",   "oveja", "vaca", "toro_solo"};
  for (const char* tag : kAnimales) {
    if (other.gameObject().CompareTag(tag)) {
      Destruir();
      return;
    }
  }
}

void Muge_destroy::Destruir() {
  tractor.SetActive(false);
  game().Clone(destruido, transform().position(), transform().rotation());
}

}  // namespace pradera
