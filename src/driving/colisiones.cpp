/*
 * Runs the rules of a drive from two sides: each frame burns fuel, and each trigger contact picks
 * flowers, refuels or meets the bull. When all four flower counters stand at 0 after a contact,
 * the next level is set up in place, with new counts, colours and a full tank. An empty tank
 * instead loads "GameOver" after a short wait. The level number lives in shared state, where the
 * ramp courses read it as well.
 */
#include "driving/colisiones.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "driving/botones_ui.h"
#include "platform/audio.h"
#include "platform/by_name.h"
#include "platform/game.h"
#include "platform/physics.h"

namespace pradera {
namespace {

// A finished colour: a green count and a glowing flower, so the child sees the goal met.
constexpr Color kDone{0.45f, 0.95f, 0.4f, 1};
constexpr Color kWhite{1, 1, 1, 1};
// The order is shared by the counters, labels, icons and effects: index 0 is "flor1", floram,
// flor1, florf1 and parAm. Reordering one list means reordering them all.
const char* const kTags[4] = {"flor1", "flor2", "flor3", "flor4"};
// The labels' normal colours, put back at a level change where kDone had replaced them.
constexpr Color kLabel[4] = {{1.0f, 0.9f, 0.5f, 1}, {1.0f, 0.5f, 0.5f, 1}, {0.8f, 0.7f, 1.0f, 1}, {0.9f, 0.9f, 0.9f, 1}};

}  // namespace

void Colisiones::Describe(Schema<Colisiones>& s) {
  s.Field("BotonesUIscript", &Colisiones::BotonesUIscript).Field("tractor", &Colisiones::tractor);
  s.Field("destruido", &Colisiones::destruido).Field("explota", &Colisiones::explota);
  s.Field("botonContinuar", &Colisiones::botonContinuar).Field("botonHome", &Colisiones::botonHome);
  s.Field("parAm", &Colisiones::parAm).Field("parRo", &Colisiones::parRo);
  s.Field("parVi", &Colisiones::parVi).Field("parBl", &Colisiones::parBl);
  s.Field("imagenFuel", &Colisiones::imagenFuel).Field("imagenNoFuel", &Colisiones::imagenNoFuel);
  s.Field("bidon", &Colisiones::bidon).Field("posicionBidon", &Colisiones::posicionBidon).Field("textN", &Colisiones::textN);
  s.Field("numflor1", &Colisiones::numflor1).Field("numflor2", &Colisiones::numflor2);
  s.Field("numflor3", &Colisiones::numflor3).Field("numflor4", &Colisiones::numflor4);
  s.Field("flor", &Colisiones::flor).Field("completo", &Colisiones::completo).Field("gol", &Colisiones::gol);
  s.Field("alarmaFuel", &Colisiones::alarmaFuel).Field("auch", &Colisiones::auch);
  s.Field("imageBar", &Colisiones::imageBar).Field("barNumber", &Colisiones::barNumber, 0, 100);  // a scene may give a bigger tank
  s.Field("flor1", &Colisiones::flor1).Field("flor2", &Colisiones::flor2);
  s.Field("flor3", &Colisiones::flor3).Field("flor4", &Colisiones::flor4).Field("nivel", &Colisiones::nivel);
  s.Field("florf1", &Colisiones::florf1).Field("florf2", &Colisiones::florf2);
  s.Field("florf3", &Colisiones::florf3).Field("florf4", &Colisiones::florf4);
  // Flowers left to pick in the first level (later levels draw 0 to 2 of each): a few, or no one
  // could finish it.
  s.Field("floram", &Colisiones::floram, 0, 9).Field("florro", &Colisiones::florro, 0, 9);
  s.Field("florvi", &Colisiones::florvi, 0, 9).Field("florbl", &Colisiones::florbl, 0, 9);
  s.Field("lt", &Colisiones::lt).Field("ambiente", &Colisiones::ambiente).Field("cargaRampas", &Colisiones::cargaRampas);
}

// Copies the drive's values only; labels and scene references stay this vehicle's own. Call it
// before this vehicle's Start, which reads relevo_ to decide whether to clear the drive's flags.
void Colisiones::TomarRelevo(const Colisiones& from) {
  numflor1 = from.numflor1;
  numflor2 = from.numflor2;
  numflor3 = from.numflor3;
  numflor4 = from.numflor4;
  floram = from.floram;
  florro = from.florro;
  florvi = from.florvi;
  florbl = from.florbl;
  barNumber = from.barNumber;
  ambiente = from.ambiente;
  relevo_ = from.started;
}

void Colisiones::Start() {
  // Needed after a takeover too, as the help targets must match the counts just copied.
  Pendientes();
  // Once per scene: the car starts when first switched in, halfway through a drive.
  if (relevo_) return;
  encendido = false;
  rampas = false;
}

void Colisiones::Update() {
  if (encendido) {
    imageBar->SetFill(barNumber);
    // A full tank of 1 lasts 100 seconds with the engine on, and the low fuel picture shows below
    // 0.3, after about 70. A tank of 3 lasts 300 seconds.
    barNumber -= game().deltaTime() / 100.0f;
  }
  // Set every frame, so the warning goes away by itself after a refill.
  imagenFuel.SetActive(barNumber < 0.3f);
  if (barNumber < 0.0f) {
    imagenNoFuel.SetActive(true);
    Get<AudioSource>().Stop();
    // Once: the tank stays below 0 for the 2 s of the wait, and one load is enough.
    if (!cargando_) {
      cargando_ = true;
      Begin(CargaNivel());
    }
  }
}

Sequence Colisiones::CargaNivel() {
  co_await Wait(2.0f);
  game().LoadScene("GameOver");
}

void Colisiones::OnTriggerEnter(Collider& other) {
  GameObject o = other.gameObject();
  // Flor takes colours 1 to 4, while the tags are indexed from 0.
  for (int colour = 1; colour <= 4; ++colour)
    if (o.CompareTag(kTags[colour - 1])) Flor(colour, o);
  if (o.CompareTag("gasoil")) {
    // Sets the tank rather than adding to it: 0.2 and 0.9 both become 1.
    barNumber = 1.0f;
    Get<AudioSource>().PlayOneShot(flor);
    game().Remove(o);
  }
  if (o.CompareTag("toro")) {
    // The vehicle is hidden and the wreck is cloned at this component's own position and rotation.
    tractor.SetActive(false);
    explota = game().Clone(destruido, transform().position(), transform().rotation());
  }
  // Checked after every trigger contact, whatever was touched. A level whose four draws are all 0
  // therefore ends at the next contact of any kind.
  if (floram == 0 && florro == 0 && florvi == 0 && florbl == 0) {
    if (game().NaturalStop()) return;  // bedtime: the level done ends the round
    NuevoNivel();
    // Must follow NuevoNivel, which raises the level number that picks the course.
    if (rampas) CallMethod(cargaRampas, "CargarRampas", "CargarRampa");
  }
}

// Picks one flower. While its colour is still wanted the count drops, and at 0 its label and icon
// are marked as done; a colour already finished only plays the other sound. Either way the effect
// is cloned and the flower is removed.
void Colisiones::Flor(int colour, GameObject flower) {
  int* counts[4] = {&floram, &florro, &florvi, &florbl};
  ComponentRef<Text>* labels[4] = {&flor1, &flor2, &flor3, &flor4};
  ComponentRef<Image>* icons[4] = {&florf1, &florf2, &florf3, &florf4};
  Template* effects[4] = {&parAm, &parRo, &parVi, &parBl};
  const int i = colour - 1;
  // A reference, so the decrement changes the member itself, and Pendientes must come after it to
  // see the new count.
  int& count = *counts[i];
  if (count >= 1) {
    --count;
    Pendientes();
    (*labels[i])->SetText(std::to_string(count));
    Get<AudioSource>().PlayOneShot(flor);
    if (count == 0) {
      (*labels[i])->color = kDone;
      (*icons[i])->glow = 1;
    }
  } else {
    Get<AudioSource>().PlayOneShot(auch);
  }
  game().Clone(*effects[i], transform().position(), transform().rotation());
  game().Remove(flower);
}

// The driving help heads only for colours still to pick; a level with none left ends at the next
// contact, so then any flower will do.
void Colisiones::Pendientes() {
  // With counts 2, 0, 1, 0 the help gets "flor1" and "flor3".
  const int counts[4] = {floram, florro, florvi, florbl};
  std::vector<std::string> tags;
  for (int i = 0; i < 4; ++i)
    if (counts[i] > 0) tags.push_back(kTags[i]);
  if (tags.empty()) tags.assign(std::begin(kTags), std::end(kTags));
  game().SetHelpTargets(std::move(tags));
}

// Sets up the next level without reloading the scene. The number goes up first, because the label
// and the special levels below use the new value.
void Colisiones::NuevoNivel() {
  AudioSource& audio = Get<AudioSource>();
  audio.PlayOneShot(completo);
  audio.PlayOneShot(gol);
  ++state::Carga::niveles;
  textN.Get<Animator>().SetBool("nivelAnim", true);
  // Applies the colour drawn at the previous level change, or the scene's own the first time; the
  // one drawn just below waits for the next change. That is why a vehicle switch has to carry
  // ambiente over.
  lt->color = ambiente;
  game().SetFogColor(ambiente);
  game().skyMaterial().get().SetColor("_Tint", ambiente);
  const float r = game().RandomValue();
  const float g = game().RandomValue();
  const float b = game().RandomValue();
  ambiente = {r, g, b, 1.0f};
  // Each draw gives 0, 1 or 2. The numflor fields keep the drawn amounts while the floram group
  // counts down.
  numflor1 = game().RandomRange(0, 3);
  numflor2 = game().RandomRange(0, 3);
  numflor3 = game().RandomRange(0, 3);
  numflor4 = game().RandomRange(0, 3);
  floram = numflor1;
  florro = numflor2;
  florvi = numflor3;
  florbl = numflor4;
  Pendientes();
  nivel->SetText(std::to_string(state::Carga::niveles));
  flor1->SetText(std::to_string(floram));
  flor2->SetText(std::to_string(florro));
  flor3->SetText(std::to_string(florvi));
  flor4->SetText(std::to_string(florbl));
  barNumber = 1.0f;
  const int counts[4] = {floram, florro, florvi, florbl};
  ComponentRef<Text>* labels[4] = {&flor1, &flor2, &flor3, &flor4};
  ComponentRef<Image>* icons[4] = {&florf1, &florf2, &florf3, &florf4};
  // A colour drawn as 0 is skipped and keeps its look, so one finished in the last level stays
  // marked as done.
  for (int i = 0; i < 4; ++i)
    if (counts[i] > 0) {
      (*labels[i])->color = kLabel[i];
      (*icons[i])->color = kWhite;
      (*icons[i])->glow = 0;
    }
  const int n = state::Carga::niveles;
  // Reaching level 5 sounds the alarm and places one fuel can at its marker.
  if (n == 5) {
    audio.PlayOneShot(alarmaFuel);
    Transform at = posicionBidon.transform();
    game().Clone(bidon, at.position(), at.rotation());
  }
  if (n == 10 || n == 30 || n == 60) Begin(Premios());
  Begin(TexNivelAnim());
}

// Swaps the home button for the continue button and calls ReiniciarNivel, 0.3 seconds after level
// 10, 30 or 60 is reached.
Sequence Colisiones::Premios() {
  co_await Wait(0.3f);
  botonContinuar.SetActive(true);
  botonHome.SetActive(false);
  BotonesUIscript->ReiniciarNivel();
}

// Clears the flag set in NuevoNivel after a second, so the next level change can raise it again.
Sequence Colisiones::TexNivelAnim() {
  co_await Wait(1.0f);
  textN.Get<Animator>().SetBool("nivelAnim", false);
}

}  // namespace pradera
