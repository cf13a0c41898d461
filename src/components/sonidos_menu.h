#pragma once
// A tappable character: each tap plays a sound and the "d" clip of another object.
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Sonidos_menu : public Component {
 public:
  AudioClip sonar;
  GameObject anim;

  static void Describe(Schema<Sonidos_menu>& s) {
    s.Field("sonar", &Sonidos_menu::sonar);
    s.Field("anim", &Sonidos_menu::anim);
  }

  void OnTapRelease() override;
};

}  // namespace pradera
