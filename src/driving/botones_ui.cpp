/*
 * Answers the driving scene's buttons, from the opening panel through the drive to pausing,
 * resuming and leaving. The three numbered play handlers differ in which chasers they start or
 * hide, and all end in BotonPlay, which marks the drive as running through enMarcha_. Pausing
 * stops game time and sound together, so each handler that resumes or leaves has to restore both.
 * Changing vehicle also redirects the camera and the chasers, through the shared targets in
 * state::SmoothFollow and state::Agente.
 */
#include "driving/botones_ui.h"

#include "driving/colisiones.h"
#include "driving/colocar_curso.h"
#include "driving/generar.h"
#include "driving/smooth_follow.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/by_name.h"
#include "platform/game.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "state/game_state.h"

namespace pradera {
namespace {

// The navigation agent is enabled before the "Agente" component, which gives it a destination on
// every update. Both must exist on the chaser, while the edge marker is optional.
void StartChaser(GameObject chaser) {
  chaser.Get<NavMeshAgent>().SetEnabled(true);
  ComponentNamed(chaser, "Agente").SetEnabled(true);
  if (auto* marker = chaser.TryGet<EdgeArrow>()) marker->SetEnabled(true);  // shown while off screen
}

// Switches only the collider; the object itself stays active.
void EnableCollider(GameObject object, bool on) { object.Get<Collider>().SetEnabled(on); }

// Lets a lookup be chained straight into Get: an empty result is reported by name here instead of
// being used.
GameObject Required(GameObject found, const char* what) {
  if (!found) ThrowMissing(what);
  return found;
}

}  // namespace

// The member is auto_ because auto is a C++ keyword; the schema name has no underscore.
void BotonesUI::Describe(Schema<BotonesUI>& s) {
  s.Field("tractor", &BotonesUI::tractor).Field("auto", &BotonesUI::auto_).Field("jeep", &BotonesUI::jeep);
  s.Field("toro", &BotonesUI::toro).Field("tRex", &BotonesUI::tRex).Field("panel", &BotonesUI::panel);
  s.Field("botonHome", &BotonesUI::botonHome).Field("controles", &BotonesUI::controles);
  s.Field("panelPrincipal", &BotonesUI::panelPrincipal);
  s.Field("lucesTractor", &BotonesUI::lucesTractor).Field("lucesAuto", &BotonesUI::lucesAuto).Field("lucesJeep", &BotonesUI::lucesJeep);
  s.Field("encenderLuz", &BotonesUI::encenderLuz).Field("cambiar", &BotonesUI::cambiar);
  s.Field("panelFlores", &BotonesUI::panelFlores).Field("boton", &BotonesUI::boton).Field("comenzar", &BotonesUI::comenzar);
  s.Field("Swich_Collider", &BotonesUI::Swich_Collider).Field("acelera", &BotonesUI::acelera);
  s.Field("plataformas", &BotonesUI::plataformas).Field("spawn", &BotonesUI::spawn).Field("textN", &BotonesUI::textN);
  s.Field("botonContinuar", &BotonesUI::botonContinuar).Field("chasis", &BotonesUI::chasis).Field("carroceria", &BotonesUI::carroceria);
  s.Field("iconoCambiar", &BotonesUI::iconoCambiar).Field("iconoTractor", &BotonesUI::iconoTractor).Field("iconoAuto", &BotonesUI::iconoAuto);
  s.Field("genera", &BotonesUI::genera);
  s.Method("BotonPlay0", &BotonesUI::BotonPlay0).Method("BotonPlay1", &BotonesUI::BotonPlay1).Method("BotonPlay2", &BotonesUI::BotonPlay2);
  s.Method("BotonPlay", &BotonesUI::BotonPlay).Method("Acelera", &BotonesUI::Acelera).Method("MostrarPanel", &BotonesUI::MostrarPanel);
  s.Method("Reiniciar", &BotonesUI::Reiniciar).Method("ReiniciarPartido", &BotonesUI::ReiniciarPartido);
  s.Method("ReiniciarNivel", &BotonesUI::ReiniciarNivel).Method("Home", &BotonesUI::Home).Method("JugarDeNuevo", &BotonesUI::JugarDeNuevo);
  s.Method("Luces", &BotonesUI::Luces).Method("BotonCambiar", &BotonesUI::BotonCambiar);
}

void BotonesUI::BotonPlay0() {
  toro.SetActive(false);
  state::Colisiones::rampas = true;
  ColocarCurso(game(), plataformas, {spawn, tractor, auto_, jeep});
  // Without this mode tRex is neither started nor hidden here, unlike in BotonPlay1, which hides
  // it.
  if (state::B_menu::modo) StartChaser(tRex);
  BotonPlay();
}

void BotonesUI::BotonPlay1() {
  toro.SetActive(false);
  tRex.SetActive(false);
  BotonPlay();
}

void BotonesUI::BotonPlay2() {
  StartChaser(toro);
  StartChaser(tRex);
  BotonPlay();
}

// The common end of the three play handlers, run after they have set up the chasers. It swaps the
// opening panel for the driving controls, hands the camera to SmoothFollow and silences the
// camera's own audio source.
void BotonesUI::BotonPlay() {
  AudioSource& audio = Get<AudioSource>();
  audio.PlayOneShot(comenzar);
  Required(game().Find("Main Camera"), "active object named 'Main Camera'").Get<SmoothFollow>().SetEnabled(true);
  panelPrincipal.SetActive(false);
  panelFlores.SetActive(true);
  controles.SetActive(true);
  Required(game().Find("Main Camera"), "active object named 'Main Camera'").Get<AudioSource>().Stop();
  state::Colisiones::encendido = true;
  // From here on Acelera does more than play its sound.
  enMarcha_ = true;
  genera->SetEnabled(true);
  // Hidden only for the opening moments: DesactivaGenerar shows it again two seconds later.
  botonHome.SetActive(false);
  Begin(DesactivaGenerar());
}

// Closes the two-second window in which the generator is enabled, both at the start of a drive and
// after ReiniciarNivel.
Sequence BotonesUI::DesactivaGenerar() {
  co_await Wait(2.0f);
  Get<Generar>().SetEnabled(false);
  botonContinuar.SetActive(false);
  botonHome.SetActive(true);
}

// Opens the generator window again without touching the chasers, the camera or the panels, so the
// drive in progress carries on.
void BotonesUI::ReiniciarNivel() {
  genera->SetEnabled(true);
  Begin(DesactivaGenerar());
  EnableCollider(Swich_Collider, true);
  textN.Get<Animator>().SetBool("nivelAnim", false);
}

// Reiniciar is the counterpart of this method and undoes each step: panel, home button, sound,
// collider and time scale. A step added here needs its reverse there.
void BotonesUI::MostrarPanel() {
  Get<AudioSource>().PlayOneShot(boton);
  panel.SetActive(true);
  botonHome.SetActive(false);
  game().SetAudioPaused(true);
  EnableCollider(Swich_Collider, false);
  game().SetTimeScale(0.0f);
}

void BotonesUI::Reiniciar() {
  game().SetTimeScale(1.0f);
  panel.SetActive(false);
  botonHome.SetActive(true);
  Get<AudioSource>().PlayOneShot(boton);
  game().SetAudioPaused(false);
  EnableCollider(Swich_Collider, true);
}

// Resumes like Reiniciar, but hides the continue button instead of the pause panel.
void BotonesUI::ReiniciarPartido() {
  game().SetTimeScale(1.0f);
  botonHome.SetActive(true);
  botonContinuar.SetActive(false);
  Get<AudioSource>().PlayOneShot(boton);
  game().SetAudioPaused(false);
  EnableCollider(Swich_Collider, true);
}

// Time and sound are restored before the load, for the same reason as in JugarDeNuevo.
void BotonesUI::Home() {
  game().SetTimeScale(1.0f);
  game().SetAudioPaused(false);
  game().LoadScene(0);
}

// Offered on the pause panel too: a load at time scale 0 would freeze the loading screen, and
// the paused sound would follow into every scene after it.
void BotonesUI::JugarDeNuevo() {
  game().SetTimeScale(1.0f);
  game().SetAudioPaused(false);
  game().LoadScene("cargar");
}

void BotonesUI::Acelera() {
  Get<AudioSource>().PlayOneShot(comenzar);
  // Before a drive it would close the opening, play buttons and all, and leave the vehicle
  // driving off with no camera, fuel or chaser: only the sound answers the press then.
  if (!enMarcha_) return;
  controles.SetActive(true);
  acelera.SetActive(false);
  panelPrincipal.SetActive(false);
  botonHome.SetActive(true);
}

// Sets the lights of all three vehicles together, so a vehicle switched in later already matches.
// With encenderLuz false, a press turns them on and stores true.
void BotonesUI::Luces() {
  const bool on = !encenderLuz;
  lucesTractor.SetActive(on);
  lucesAuto.SetActive(on);
  lucesJeep.SetActive(on);
  encenderLuz = on;
}

// Swaps tractor and car; the jeep is not involved. The flag cambiar says what the press does: true
// brings in the tractor, false the car, and it flips at the end. From false, the car appears, its
// body turns green, the icon shows the tractor and cambiar becomes true.
void BotonesUI::BotonCambiar() {
  const bool toTractor = cambiar;
  if (toTractor) {
    tractor.SetActive(true);
    auto_.SetActive(false);
  } else {
    tractor.SetActive(false);
    auto_.SetActive(true);
  }
  // The drive goes on in the vehicle switched in, or the tank would stop draining and the
  // flower labels jump at the next flower.
  auto* to = (toTractor ? tractor : auto_).TryGet<Colisiones>();
  auto* from = (toTractor ? auto_ : tractor).TryGet<Colisiones>();
  // Done only when both vehicles carry a Colisiones; otherwise the swap goes on without a
  // handover.
  if (to && from) to->TomarRelevo(*from);
  // The icon shows the vehicle that the next press would bring, not the one now driving.
  iconoCambiar.Get<Button>().icon = toTractor ? iconoAuto : iconoTractor;
  MaterialData& body = (toTractor ? chasis : carroceria).Get<MeshRenderer>().material();
  body.shader = game().FindShader("Bumped Specular").name;
  body.color = toTractor ? Color{0.8f, 0.3f, 0.0f, 1.0f} : Color{0.3f, 0.68f, 0.36f, 1.0f};  // a soft green, not a glaring one
  const char* targetTag = toTractor ? "target" : "target2";
  const char* playerTag = toTractor ? "Player" : "player2";
  // The camera and the chasers read these shared targets, so both must move to the new vehicle, or
  // they would keep to the one just hidden.
  state::SmoothFollow::target = Required(game().FindWithTag(targetTag), targetTag);
  state::Agente::destino = Required(game().FindWithTag(playerTag), playerTag);
  cambiar = !toTractor;
}

}  // namespace pradera
