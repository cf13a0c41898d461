/*
 * A single menu flag splits the objects into two groups, and Start writes both groups with
 * opposite values, so exactly one set is on whatever the scene had saved.
 */
#include "driving/select_modo.h"

#include "state/game_state.h"

namespace pradera {

void SelectModo::Describe(Schema<SelectModo>& s) {
  s.Field("tractor", &SelectModo::tractor).Field("jeep", &SelectModo::jeep).Field("toro", &SelectModo::toro);
  s.Field("tRex", &SelectModo::tRex).Field("botonAutos", &SelectModo::botonAutos);
  s.Field("PlataformasToroTrex", &SelectModo::PlataformasToroTrex).Field("ToroTrex", &SelectModo::ToroTrex);
  s.Field("iconoPlataformasToro", &SelectModo::iconoPlataformasToro).Field("iconoPlataformasTrex", &SelectModo::iconoPlataformasTrex);
  s.Field("iconoToro", &SelectModo::iconoToro).Field("iconoTrex", &SelectModo::iconoTrex);
}

void SelectModo::Start() {
  const bool trex = state::B_menu::modo;
  tractor.SetActive(!trex);
  toro.SetActive(!trex);
  botonAutos.SetActive(!trex);
  jeep.SetActive(trex);
  tRex.SetActive(trex);
  // The buttons themselves stay in both modes; just their icons change, so each of these objects
  // must carry a Button.
  PlataformasToroTrex.Get<Button>().icon = trex ? iconoPlataformasTrex : iconoPlataformasToro;
  ToroTrex.Get<Button>().icon = trex ? iconoTrex : iconoToro;
}

}  // namespace pradera
