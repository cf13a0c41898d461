/*
 * Reads the Christmas flag once, on start; changing the flag later leaves the plant with the
 * material it has.
 */
#include "driving/navidad_plantas.h"

#include "platform/rendering.h"
#include "state/game_state.h"

namespace pradera {

void Navidad_plantas::Describe(Schema<Navidad_plantas>& s) {
  s.Field("planta", &Navidad_plantas::planta).Field("plantan", &Navidad_plantas::plantan);
}

void Navidad_plantas::Start() { Get<MeshRenderer>().SetSharedMaterial(state::Navidad::melodia ? plantan : planta); }

}  // namespace pradera
