/*
 * Each tap handler copies the current preferences, changes one field and passes the copy to Set,
 * which stores it and redraws through Show. Show reads the values back from the game, so the
 * widgets keep no state of their own and Start can use the same path for the first drawing.
 */
#include "shell/ajustes.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/game.h"
#include "state/game_state.h"

namespace pradera {
namespace {

// The step after `now`: the first one above it, else the first of all.
template <std::size_t N>
int NextStep(const int (&steps)[N], int now) {
  // The steps must be in ascending order. upper_bound finds the first step strictly above `now`,
  // so volume 50 gives 75, a value between steps such as 60 also gives 75, and 100 finds none and
  // wraps to 0.
  const int* next = std::upper_bound(std::begin(steps), std::end(steps), now);
  return next == std::end(steps) ? steps[0] : *next;
}

}  // namespace

void Ajustes::Describe(Schema<Ajustes>& s) {
  s.Field("barraVolumen", &Ajustes::barraVolumen).Field("barraTiempo", &Ajustes::barraTiempo).Field("minutos", &Ajustes::minutos);
  s.Field("botonAyuda", &Ajustes::botonAyuda).Field("botonNavidad", &Ajustes::botonNavidad).Field("botonTiempo", &Ajustes::botonTiempo);
  s.Field("encendido", &Ajustes::encendido).Field("apagado", &Ajustes::apagado);
  s.Method("Volumen", &Ajustes::Volumen).Method("Ayuda", &Ajustes::Ayuda).Method("Tiempo", &Ajustes::Tiempo);
  s.Method("NavidadLook", &Ajustes::NavidadLook).Method("Volver", &Ajustes::Volver);
}

void Ajustes::Start() { Show(); }

void Ajustes::Volumen() {
  Preferences p = game().preferences();
  p.volume = NextStep(kVolumes, p.volume);
  Set(p);
}

void Ajustes::Ayuda() {
  Preferences p = game().preferences();
  p.assist = !p.assist;
  Set(p);
}

void Ajustes::Tiempo() {
  Preferences p = game().preferences();
  p.timeLimit = NextStep(kMinutes, p.timeLimit);
  Set(p);
}

void Ajustes::NavidadLook() {
  Preferences p = game().preferences();
  p.christmas = !p.christmas;
  state::Navidad::melodia = p.christmas;  // the menu opens in the look just chosen
  Set(p);
}

void Ajustes::Volver() { game().LoadScene(0); }

void Ajustes::Set(const Preferences& p) {
  game().SetPreferences(p);
  Show();
}

void Ajustes::Show() {
  const Preferences& p = game().preferences();
  barraVolumen->SetFill(static_cast<float>(p.volume) / 100.0f);
  // The last step must stay the largest for the bar to fill correctly: 30 of 60 minutes gives 0.5.
  barraTiempo->SetFill(static_cast<float>(p.timeLimit) / static_cast<float>(kMinutes[std::size(kMinutes) - 1]));
  // Zero means no limit, so the number is blank and the button below takes the `apagado` colour.
  minutos->SetText(p.timeLimit > 0 ? std::to_string(p.timeLimit) : "");
  botonAyuda->color = p.assist ? encendido : apagado;
  botonNavidad->color = p.christmas ? encendido : apagado;
  botonTiempo->color = p.timeLimit > 0 ? encendido : apagado;
}

}  // namespace pradera
