#include "driving/generar.h"

#include <string>

#include "platform/audio.h"
#include "platform/game.h"

namespace pradera {
namespace {

// Sixty frames of 1/60 s add up to 0.9999997 in floats: the opening ends at one second less
// this, so that its flower count follows the frame rate rather than the last bit of the sum.
constexpr float kSumRounding = 1e-4f;

}  // namespace

void Generar::Describe(Schema<Generar>& s) {
  s.Field("flor1", &Generar::flor1).Field("flor2", &Generar::flor2).Field("flor3", &Generar::flor3).Field("flor4", &Generar::flor4);
  s.Field("botonPlay0", &Generar::botonPlay0).Field("botonPlay1", &Generar::botonPlay1).Field("botonPlay2", &Generar::botonPlay2);
  s.Field("colorflor", &Generar::colorflor).Field("segundos", &Generar::segundos);
  s.Field("nivelText", &Generar::nivelText).Field("premio", &Generar::premio);
  s.Method("SpawnObject", &Generar::SpawnObject);
}

void Generar::Start() {
  state::Carga::niveles += 1;
  nivelText->SetText(std::to_string(state::Carga::niveles));
  InvokeRepeating("SpawnObject", 0.1f, 0.0001f);
  masFlores = true;
}

void Generar::Update() {
  if (segundos <= 1.0f) segundos += game().deltaTime();
  const int n = state::Carga::niveles;
  if (masFlores && n == 10) Lluvia(2.0f, false);
  if (!masFlores && n == 30) Lluvia(3.0f, true);
  if (masFlores && n == 60) Lluvia(4.0f, false);
}

// One step of a bonus shower: a flower this frame, and the prize once past the limit.
void Generar::Lluvia(float limit, bool end) {
  segundos += game().deltaTime();
  SpawnObject();
  if (segundos > limit) {
    masFlores = end;
    Get<AudioSource>().PlayOneShot(premio);
  }
}

void Generar::SpawnObject() {
  const int x = game().RandomRange(30, 460);
  const int z = game().RandomRange(30, 460);
  transform().SetPosition(Vec3(static_cast<float>(x), 23.0f, static_cast<float>(z)));
  colorflor = game().RandomRange(1, 5);
  const Template* flores[4] = {&flor1, &flor2, &flor3, &flor4};
  game().Clone(*flores[colorflor - 1], transform().position(), Quat(1, 0, 0, 0));
  if (segundos >= 1.0f - kSumRounding) {
    CancelInvoke("SpawnObject");
    botonPlay0.SetActive(true);
    botonPlay1.SetActive(true);
    botonPlay2.SetActive(true);
  }
}

}  // namespace pradera
