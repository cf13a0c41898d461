/*
 * Runs a scene as a numbered script: OnTapRelease advances pag and hands the old number to Page,
 * whose switch picks the animations, sounds and object swaps. Most cases go through three helpers
 * for a call, a tune or a change of animal, and these share the one AudioSource returned by
 * emitter(). A looping tune plays on across taps, so the page after it has to stop it. Past the
 * last case, Restart puts the stage back and plays the opening again. Start only dresses the scene
 * for the season and resets the counter.
 */
#include "animals/animar.h"

#include "platform/game.h"
#include "state/game_state.h"

namespace pradera {

// The schema names are strings of their own, so renaming a member leaves them as they are. The
// value given to pag here does not last, since Start sets it to 0.
void Animar::Describe(Schema<Animar>& s) {
  s.Field("pag", &Animar::pag);
  s.Field("cam", &Animar::cam);
  s.Field("box_collider", &Animar::box_collider);
  s.Field("pollito", &Animar::pollito);
  s.Field("gallina", &Animar::gallina);
  s.Field("gallo", &Animar::gallo);
  s.Field("pavo", &Animar::pavo);
  s.Field("paloma", &Animar::paloma);
  s.Field("gato", &Animar::gato);
  s.Field("perro", &Animar::perro);
  s.Field("cabra", &Animar::cabra);
  s.Field("cordero", &Animar::cordero);
  s.Field("vaca", &Animar::vaca);
  s.Field("toro", &Animar::toro);
  s.Field("tractor", &Animar::tractor);
  s.Field("humo", &Animar::humo);
  s.Field("flores", &Animar::flores);
  s.Field("gorro1", &Animar::gorro1);
  s.Field("gorro2", &Animar::gorro2);
  s.Field("gorro3", &Animar::gorro3);
  s.Field("gorro4", &Animar::gorro4);
  s.Field("gorro5", &Animar::gorro5);
  s.Field("gorro6", &Animar::gorro6);
  s.Field("gorro7", &Animar::gorro7);
  s.Field("gorro8", &Animar::gorro8);
  s.Field("gorro9", &Animar::gorro9);
  s.Field("gorro10", &Animar::gorro10);
  s.Field("gorro11", &Animar::gorro11);
  s.Field("gorro12", &Animar::gorro12);
  s.Field("arbolito", &Animar::arbolito);
  s.Field("terreno", &Animar::terreno);
  s.Field("a", &Animar::a);
  s.Field("b", &Animar::b);
  s.Field("c", &Animar::c);
  s.Field("d", &Animar::d);
  s.Field("e", &Animar::e);
  s.Field("f", &Animar::f);
  s.Field("g", &Animar::g);
  s.Field("h", &Animar::h);
  s.Field("i", &Animar::i);
  s.Field("j", &Animar::j);
  s.Field("k", &Animar::k);
  s.Field("l", &Animar::l);
  s.Field("m", &Animar::m);
  s.Field("n", &Animar::n);
  s.Field("o", &Animar::o);
  s.Field("p", &Animar::p);
  s.Field("pastito", &Animar::pastito);
  s.Field("nieve", &Animar::nieve);
  s.Field("cielo_campo", &Animar::cielo_campo);
  s.Field("cielo_nieve", &Animar::cielo_nieve);
}

void Animar::Start() {
  pag = 0;
  const GameObject hats[] = {gorro1, gorro2, gorro3, gorro4,  gorro5,  gorro6,
                             gorro7, gorro8, gorro9, gorro10, gorro11, gorro12};
  // The season is read once here for hats, tree, flowers, ground and sky. Both branches set the
  // same objects, so neither relies on how the scene was saved.
  if (state::Navidad::melodia) {
    for (const GameObject& hat : hats) hat.SetActive(true);
    arbolito.SetActive(true);
    flores.SetActive(false);
    // material() gives this object its own copy, so the texture change does not reach others that
    // share the asset.
    terreno.Get<MeshRenderer>().material().mainTexture = nieve;
    game().SetSkyMaterial(cielo_nieve);
    emitter().PlayOneShot(p);
  } else {
    for (const GameObject& hat : hats) hat.SetActive(false);
    arbolito.SetActive(false);
    flores.SetActive(true);
    terreno.Get<MeshRenderer>().material().mainTexture = pastito;
    game().SetSkyMaterial(cielo_campo);
  }
}

void Animar::OnTapRelease() {
  // The counter moves first, so a page that stops half-way still lets the next tap go on.
  const int page = pag;
  // Returning here leaves pag alone, so the same page is still the next one due. Page 0 is exempt,
  // so the opening can always play.
  if (page > 0 && game().NaturalStop()) return;  // bedtime once the page shown is over
  pag = page + 1;
  // As unsigned, a negative number would become a huge one and land in the default case, like any
  // page past 45.
  Page(static_cast<unsigned>(page));
}

// Clip "c" is queued, so it starts when "b" ends instead of cutting it off.
void Animar::VoicePage(GameObject animal, const AudioClip& call) {
  player(animal).CrossFade("b");
  player(animal).PlayQueued("c");
  emitter().PlayOneShot(call);
}

// The clip name is a parameter because the chick's tune page uses "c" where the other animals use
// "a".
void Animar::MusicPage(GameObject animal, const char* clipName) {
  player(animal).CrossFade(clipName);
  Melodia();
}

// Puts b back in place of whatever Melodia or page 45 left as the clip. Both of those choose clip
// and loop again before they play.
void Animar::StopMusic() {
  emitter().clip = b;
  emitter().Stop();
}

// Swaps one animal for the next at the same camera setting. The box is resized with it so that the
// tap area fits the newcomer. Where the camera must move too, Page spells the steps out instead.
void Animar::AnimalChange(GameObject from, GameObject to, Vec3 boxSize) {
  StopMusic();
  box_collider->SetSize(boxSize);
  from.SetActive(false);
  to.SetActive(true);
  player(to).PlayQueued("c");
  emitter().PlayOneShot(a);
}

// Loops until a later page calls StopMusic. The season is read at each call, so the choice between
// o and b follows the switch as it stands then.
void Animar::Melodia() {
  AudioSource& source = emitter();
  source.loop = true;
  source.clip = state::Navidad::melodia ? o : b;
  source.Play();
}

// Page 0 and Restart disable the box before they begin this, so taps on it cannot skip the opening
// during its first second.
Sequence Animar::ColliderAparece() {
  co_await Wait(1.0f);
  box_collider->SetEnabled(true);
}

// Each animal owns four pages starting at a multiple of 4: an entry, two short acts and a tune.
// Page 21, for example, is the first call of gato, who entered on page 20. The tractor ends the
// run with only 44 and 45. A page added in the middle shifts the numbers of all that follow.
void Animar::Page(unsigned page) {
  switch (page) {
    case 0:
      box_collider->SetCenter(Vec3(0, 0, 0));
      box_collider->SetEnabled(false);
      player(pollito).CrossFade("a");
      player(pollito).PlayQueued("b");
      emitter().PlayOneShot(a);
      Begin(ColliderAparece());
      return;
    // Two different moves share this code: page 1 plays "d" and page 2 plays "e", and both fall
    // back to "b".
    case 1:
    case 2:
      player(pollito).CrossFade(page == 1 ? "d" : "e");
      player(pollito).PlayQueued("b");
      emitter().PlayOneShot(c);
      return;
    case 3: return MusicPage(pollito, "c");
    case 4: return AnimalChange(pollito, gallina, Vec3(0.08f, 0.6f, 0.12f));
    case 5:
    case 6: return VoicePage(gallina, d);
    case 7: return MusicPage(gallina, "a");
    case 8: return AnimalChange(gallina, gallo, Vec3(0.12f, 0.6f, 0.12f));
    case 9:
    case 10: return VoicePage(gallo, e);
    case 11: return MusicPage(gallo, "a");
    case 12: return AnimalChange(gallo, pavo, Vec3(0.1f, 0.6f, 0.1f));
    case 13:
    case 14: return VoicePage(pavo, f);
    case 15: return MusicPage(pavo, "a");
    case 16: return AnimalChange(pavo, paloma, Vec3(0.08f, 0.24f, 0.08f));
    case 17:
    case 18: return VoicePage(paloma, g);
    case 19: return MusicPage(paloma, "a");
    case 20: return AnimalChange(paloma, gato, Vec3(0.11f, 0.34f, 0.11f));
    case 21:
    case 22: return VoicePage(gato, h);
    case 23: return MusicPage(gato, "a");
    case 24:
      // The dog is bigger: the camera rises and widens its view.
      StopMusic();
      box_collider->SetSize(Vec3(0.14f, 0.7f, 0.35f));
      cam->transform().Translate(Vec3(0, 0.1f, 0), Space::Self);
      gato.SetActive(false);
      cam->fieldOfView = 25;
      perro.SetActive(true);
      player(perro).PlayQueued("c");
      emitter().PlayOneShot(a);
      return;
    case 25:
    case 26: return VoicePage(perro, i);
    case 27: return MusicPage(perro, "a");
    case 28: return AnimalChange(perro, cabra, Vec3(0.14f, 0.8f, 0.3f));
    case 29:
    case 30: return VoicePage(cabra, j);
    case 31: return MusicPage(cabra, "a");
    case 32: return AnimalChange(cabra, cordero, Vec3(0.17f, 0.8f, 0.3f));
    case 33:
    case 34: return VoicePage(cordero, k);
    case 35: return MusicPage(cordero, "a");
    case 36:
      // The second camera step: 0.5 further up, with the view going from 25 to 50 and the box
      // height from 0.8 to 1.6. The next animal and the tractor keep this framing.
      cam->transform().Translate(Vec3(0, 0.5f, 0), Space::Self);
      StopMusic();
      box_collider->SetSize(Vec3(0.3f, 1.6f, 0.63f));
      cordero.SetActive(false);
      cam->fieldOfView = 50;
      vaca.SetActive(true);
      player(vaca).PlayQueued("c");
      emitter().PlayOneShot(a);
      return;
    case 37:
    case 38: return VoicePage(vaca, l);
    case 39: return MusicPage(vaca, "a");
    case 40: return AnimalChange(vaca, toro, Vec3(0.36f, 1.6f, 0.64f));
    case 41:
    case 42: return VoicePage(toro, m);
    case 43: return MusicPage(toro, "a");
    case 44:
      // The tractor keeps the bull's tap box.
      StopMusic();
      toro.SetActive(false);
      tractor.SetActive(true);
      emitter().PlayOneShot(a);
      return;
    // Same steps as Melodia but with clip n whatever the season. It loops until the next tap, page
    // 46, reaches Restart.
    case 45: {
      AudioSource& source = emitter();
      source.loop = true;
      source.clip = n;
      source.Play();
      humo.SetActive(true);
      return;
    }
    default: return Restart();
  }
}

void Animar::Restart() {
  // The camera moves of pages 24 and 36 add up to +0.6; this brings it back.
  cam->transform().Translate(Vec3(0, -0.6f, 0), Space::Self);
  StopMusic();
  box_collider->SetSize(Vec3(0.06f, 0.17f, 0.06f));
  cam->fieldOfView = 20;
  pollito.SetActive(true);
  // Lists everyone but the chick, so the stage is reset whichever animal was showing.
  for (const GameObject& other : {gallina, gallo, pavo, paloma, gato, perro, cabra, cordero, vaca, toro, tractor})
    other.SetActive(false);
  player(pollito).CrossFade("a");
  player(pollito).PlayQueued("b");
  emitter().PlayOneShot(a);
  box_collider->SetEnabled(false);
  Begin(ColliderAparece());
  // Page 0 has in effect just been played here, so the next tap must go to page 1. This overwrites
  // the 47 that OnTapRelease stored before page 46.
  pag = 1;
}

}  // namespace pradera
