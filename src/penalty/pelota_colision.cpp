#include "penalty/pelota_colision.h"

#include <string>

#include "penalty/color_pelotas.h"
#include "penalty/restart_pelota.h"
#include "platform/audio.h"
#include "platform/by_name.h"
#include "platform/game.h"
#include "platform/physics.h"

namespace pradera {

void Pelota_colision::Describe(Schema<Pelota_colision>& s) {
  s.Field("par", &Pelota_colision::par);
  s.Field("trigger_arco", &Pelota_colision::trigger_arco);
  s.Field("trigger_fuera", &Pelota_colision::trigger_fuera);
  s.Field("Script_pelota", &Pelota_colision::Script_pelota);
  s.Field("Script_tractor", &Pelota_colision::Script_tractor);
  s.Field("Script_penal", &Pelota_colision::Script_penal);
  s.Field("gool", &Pelota_colision::gool);
  s.Field("golpe", &Pelota_colision::golpe);
  s.Field("fuera", &Pelota_colision::fuera);
  s.Field("musica", &Pelota_colision::musica);
  s.Field("nivel", &Pelota_colision::nivel);
  s.Method("ReiniciarPartido", &Pelota_colision::ReiniciarPartido);
  // The vehicle's reset is reached by name: check at load what a typed field would check.
  s.Check([](const Pelota_colision& p) -> std::string {
    if (!p.Script_tractor.IsSet() || FindComponentNamed(p.Script_tractor, "RestartWhenStuck")) return "";
    return "Script_tractor names an object without RestartWhenStuck";
  });
}

void Pelota_colision::OnTriggerEnter(Collider& other) {
  const std::string& t = other.gameObject().tag();
  // One result per second: a goal and an out of the same kick (or a second entry of the same
  // ball into the same volume) must not both count.
  if (t == "gol" && !pendiente_) {
    Get<AudioSource>().PlayOneShot(gool);
    game().Clone(par, transform().position(), transform().rotation());
    trigger_arco.SetActive(false);
    niveles = niveles + 1;
    nivel->SetText(std::to_string(niveles));
    if (game().NaturalStop()) return;  // bedtime after the goal
    pendiente_ = true;
    Begin(Gol());
  }
  if (t == "Player") Get<AudioSource>().PlayOneShot(golpe);
  if (t == "fuera" && !pendiente_) {
    Get<AudioSource>().PlayOneShot(fuera);
    trigger_fuera.SetActive(false);
    pendiente_ = true;
    Begin(Fuera());
  }
}

Sequence Pelota_colision::Gol() {
  co_await Wait(1.0f);
  pendiente_ = false;
  Get<AudioSource>().PlayOneShot(musica);
  ReiniciarPartido();
  Script_penal->Penal();
}

Sequence Pelota_colision::Fuera() {
  co_await Wait(1.0f);
  pendiente_ = false;
  Script_penal->Pelotas();
  ReiniciarPartido();
  trigger_fuera.SetActive(true);
}

void Pelota_colision::ReiniciarPartido() {
  Script_pelota->ResetPelota();
  CallMethod(Script_tractor, "RestartWhenStuck", "ResetCar");
  Script_penal->ActivarCamara();
  trigger_arco.SetActive(true);
}

}  // namespace pradera
