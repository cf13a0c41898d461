#pragma once
// A scene's ambience that follows the Christmas switch: its Christmas clip while the switch is
// on, the scene's own clip otherwise. The menu's switch flips at any time, so it is watched
// every frame.
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class AmbienteNavidad : public Component {
 public:
  AudioClip navidad;

  static void Describe(Schema<AmbienteNavidad>& s) { s.Field("navidad", &AmbienteNavidad::navidad); }

  void Start() override;
  void Update() override;

 private:
  void Follow();

  AudioClip campo_;         // the scene's own clip
  bool deNavidad_ = false;  // the Christmas clip is the one on
};

}  // namespace pradera
