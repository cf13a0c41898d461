/*
 * One flag, read on start, drives the hats, the small tree, the ground texture and the sky
 * material, so they cannot disagree within a scene.
 */
#include "driving/navidad_tractor.h"

#include "platform/game.h"
#include "platform/rendering.h"
#include "state/game_state.h"

namespace pradera {

void Navidad_tractor::Describe(Schema<Navidad_tractor>& s) {
  s.Field("gorro1", &Navidad_tractor::gorro1).Field("gorro2", &Navidad_tractor::gorro2);
  s.Field("gorro3", &Navidad_tractor::gorro3).Field("gorro4", &Navidad_tractor::gorro4);
  s.Field("arbolito", &Navidad_tractor::arbolito).Field("pastito", &Navidad_tractor::pastito).Field("nieve", &Navidad_tractor::nieve);
  s.Field("cielo_campo", &Navidad_tractor::cielo_campo).Field("cielo_nieve", &Navidad_tractor::cielo_nieve);
  s.Field("terreno", &Navidad_tractor::terreno);
}

void Navidad_tractor::Start() {
  const bool christmas = state::Navidad::melodia;
  // The off state is written as well as the on state, so it does not matter which of these objects
  // the scene has switched on beforehand.
  for (GameObject o : {gorro1, gorro2, gorro3, gorro4, arbolito}) o.SetActive(christmas);
  terreno.Get<MeshRenderer>().material().mainTexture = christmas ? nieve : pastito;
  game().SetSkyMaterial(christmas ? cielo_nieve : cielo_campo);
}

}  // namespace pradera
