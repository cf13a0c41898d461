/*
 * One table ties each tag to the clip that voices it, and both Describe and the trigger handler
 * walk it. A new animal therefore needs a clip field in the class and one row in the table.
 */
#include "driving/muge.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"

namespace pradera {
namespace {

// The tags in the order they are tested, with the field of each one's voice.
constexpr struct {
  const char* tag;
  AudioClip Muge::*voz;
} kVoces[] = {{"pollito", &Muge::pollito}, {"gallina", &Muge::gallina},     {"gallo", &Muge::gallo},
              {"pavo", &Muge::pavo},       {"paloma", &Muge::paloma},       {"gato", &Muge::gato},
              {"perro", &Muge::perro},     {"cabra", &Muge::cabra},         {"oveja", &Muge::oveja},
              {"vaca", &Muge::vaca},       {"toro_solo", &Muge::toro_solo}, {"toro", &Muge::toro}};

}  // namespace

void Muge::Describe(Schema<Muge>& s) {
  // The tag doubles as the schema name of the clip field, so renaming a tag renames the field too.
  for (const auto& v : kVoces) s.Field(v.tag, v.voz);
  s.Field("trex", &Muge::trex);
}

void Muge::OnTriggerEnter(Collider& other) {
  GameObject o = other.gameObject();
  for (const auto& v : kVoces) {
    if (!o.CompareTag(v.tag)) continue;
    Get<AudioSource>().PlayOneShot(this->*v.voz);
    if (o.CompareTag("toro")) {
      Animation& clips = trex.Get<Animation>();
      clips.CrossFade("corre_ataca");
      // Queued behind the attack, so the chaser goes back to running when that clip ends.
      clips.PlayQueued("corre");
    }
    return;
  }
}

}  // namespace pradera
