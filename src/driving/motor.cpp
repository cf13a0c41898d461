/*
 * Compares the throttle with the last frame's and changes the clip only when it differs, because
 * calling Play on every frame would keep restarting the loop.
 */
#include "driving/motor.h"

#include "platform/audio.h"
#include "platform/game.h"

namespace pradera {

void Motor::Describe(Schema<Motor>& s) { s.Field("ralenti", &Motor::ralenti).Field("acelerando", &Motor::acelerando); }

void Motor::Update() {
  const bool driving = game().ControlHeld("forward") || game().ControlHeld("back");
  if (driving == driving_) return;
  driving_ = driving;
  AudioSource& audio = Get<AudioSource>();
  if (!audio.isPlaying()) return;
  audio.clip = driving ? acelerando : ralenti;
  audio.Play();
}

}  // namespace pradera
