#pragma once
// T-rex mode: on start the camera steps aside and the T-rex appears; AnimTrex is its victory
// roar and dance, for the scene to invoke.
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class MostrarTrex : public Component {
 public:
  GameObject tRex;
  GameObject cam;
  AudioClip ruge;

  static void Describe(Schema<MostrarTrex>& s);

  void Start() override;
  void AnimTrex();
};

}  // namespace pradera
