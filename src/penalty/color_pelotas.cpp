/*
 * Runs the match in turns with Pelota_colision. Start clears the counters and calls Penal; a goal
 * calls Penal again, an out calls Pelotas. Penal resets the ball through ReiniciarPartido, which
 * calls back into ActivarCamara, so one penalty begins several overlapping presentations. The
 * delayed steps are sequences started with Begin, and nothing here cancels one already running, so
 * each must tolerate a twin that ends beside it.
 */
#include "penalty/color_pelotas.h"

#include <algorithm>
#include <string>

#include "penalty/pelota_colision.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/by_name.h"
#include "platform/game.h"
#include "platform/rendering.h"

namespace pradera {
namespace {

struct Stage {
  float r, g, b;
};
// Light blue, red, blue, yellow, green, orange, violet, pink, brown, white, near black, magenta.
constexpr Stage kStages[12] = {{0.1f, 0.7f, 1}, {0.8f, 0, 0},   {0, 0, 0.8f},       {1, 0.92f, 0.016f},
                               {0, 0.8f, 0},    {0.8f, 0.3f, 0}, {0.35f, 0, 1},      {1, 0.4f, 0.6f},
                               {0.4f, 0.2f, 0.1f}, {1, 1, 1},    {0.05f, 0.05f, 0.05f}, {1, 0, 1}};
// Must stay the last index of kStages, and Stages() must list its objects in the same order, since
// one row number picks both.
constexpr int kLastStage = 11;

}  // namespace

void Color_pelotas::Describe(Schema<Color_pelotas>& s) {
  s.Field("silbato", &Color_pelotas::silbato).Field("termina", &Color_pelotas::termina);
  s.Field("reinicia", &Color_pelotas::reinicia);
  s.Field("p0", &Color_pelotas::p0).Field("p1", &Color_pelotas::p1).Field("p2", &Color_pelotas::p2);
  s.Field("p3", &Color_pelotas::p3).Field("p4", &Color_pelotas::p4).Field("p5", &Color_pelotas::p5);
  s.Field("p6", &Color_pelotas::p6).Field("p7", &Color_pelotas::p7).Field("p8", &Color_pelotas::p8);
  s.Field("p9", &Color_pelotas::p9).Field("p10", &Color_pelotas::p10).Field("p11", &Color_pelotas::p11);
  s.Field("pelota1", &Color_pelotas::pelota1).Field("pelota2", &Color_pelotas::pelota2);
  s.Field("pelota3", &Color_pelotas::pelota3).Field("pelota4", &Color_pelotas::pelota4);
  s.Field("pelota5", &Color_pelotas::pelota5);
  s.Field("contenedores", &Color_pelotas::contenedores).Field("ImagePelota", &Color_pelotas::ImagePelota);
  s.Field("cam", &Color_pelotas::cam);
  s.Field("mostrarPelotas", &Color_pelotas::mostrarPelotas);
  s.Method("Penal", &Color_pelotas::Penal);
  s.Method("ActivarCamara", &Color_pelotas::ActivarCamara);
  s.Method("Pelotas", &Color_pelotas::Pelotas);
}

void Color_pelotas::Start() {
  colores = game().FindAllWithTag("colores");
  // Set before Penal, because its reset calls back into ActivarCamara, which reads colores and
  // these channels before Penal has picked the stage.
  col1 = kStages[0].r;
  col2 = kStages[0].g;
  col3 = kStages[0].b;
  partido = 0;
  fuera = 0;
  niveles = 0;
  Penal();
}

void Color_pelotas::Penal() {
  BorrarAnimales();
  const int k = partido;
  // After Start the first call shows row 0 and leaves 1; the twelfth shows row 11, and the reset
  // to 0 below makes the thirteenth show row 0 again.
  partido = k + 1;
  const int row = std::min(k, kLastStage);
  col1 = kStages[row].r;
  col2 = kStages[row].g;
  col3 = kStages[row].b;
  Stages()[row]->SetActive(true);
  if (row == 0) {
    Animation& clips = p0.Get<Animation>();
    for (const char* clip : {"a", "d", "e", "c"}) clips.PlayQueued(clip);
  }
  if (row == kLastStage) partido = 0;
  // Needed although the reset above has already led here: after a goal that earlier call painted
  // the carriers in the previous stage's colour.
  ActivarCamara();
}

std::array<GameObject*, 12> Color_pelotas::Stages() { return {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11}; }

void Color_pelotas::BorrarAnimales() {
  for (GameObject* p : Stages()) p->SetActive(false);
  reinicia->ReiniciarPartido();
}

void Color_pelotas::ActivarCamara() {
  contenedores.SetActive(true);
  for (std::size_t i = 0; i < 3; ++i) {
    if (i >= colores.size()) ThrowMissing("colour carrier " + std::to_string(i) + " tagged \"colores\"");
    MaterialData& material = colores[i].Get<MeshRenderer>().material();
    material.shader = game().FindShader("Bumped Specular").name;
    material.color = mathf::Brightened(Color{col1, col2, col3, 1});  // balloons stay bright in every stage
  }
  SetFollowCamera(false);
  Transform pose = cam->transform();
  pose.SetRotation(Quat(1, 0, 0, 0));
  pose.SetPosition(Vec3(80.5f, 1.5f, 154.0f));
  Begin(SiguePartido());
}

void Color_pelotas::SetFollowCamera(bool on) {
  GameObject camera = game().Find("Main Camera");
  if (!camera) ThrowMissing("active object 'Main Camera'");
  ComponentNamed(camera, "SmoothFollow").SetEnabled(on);
}

Sequence Color_pelotas::SiguePartido() {
  co_await Wait(3.0f);
  SetFollowCamera(true);
  // The presentations begun together (two on start, three after a goal) end together: one
  // whistle for them, not a chord of two or three.
  if (game().time() != silbatoAt_) {
    silbatoAt_ = game().time();
    Get<AudioSource>().PlayOneShot(silbato);
  }
  contenedores.SetActive(false);
}

void Color_pelotas::Pelotas() {
  ImagePelota.SetActive(true);
  const int k = fuera;
  fuera = k + 1;
  GameObject* const icons[5] = {&pelota1, &pelota2, &pelota3, &pelota4, &pelota5};
  // The first out hides pelota1 and writes 4; the fifth hides pelota5, writes 0 and begins the
  // end. An out counted in the 2.8 s before the scene changes has k = 5, past the icons, so it
  // only shows the image.
  if (k <= 4) {
    icons[k]->SetActive(false);
    if (k == 4) Get<AudioSource>().PlayOneShot(termina);
    pelotas = 4 - k;
    mostrarPelotas->SetText(std::to_string(pelotas));
    if (k == 4) Begin(Pierde());
  }
  Begin(OcultaImagePelotas());
}

Sequence Color_pelotas::Pierde() {
  co_await Wait(2.8f);
  game().LoadScene("GameOver");
}

Sequence Color_pelotas::OcultaImagePelotas() {
  // Shorter than the wait in Pierde, so after the fifth out the image goes before the scene does.
  co_await Wait(2.0f);
  ImagePelota.SetActive(false);
}

}  // namespace pradera
