/*
 * Plays the sound on this object's own source but the animation on anim.
 */
#include "components/sonidos_menu.h"

#include "platform/animation.h"
#include "platform/audio.h"

namespace pradera {

void Sonidos_menu::OnTapRelease() {
  Get<AudioSource>().PlayOneShot(sonar);
  anim.Get<Animation>().CrossFade("d");
}

}  // namespace pradera
