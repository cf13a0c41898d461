#pragma once
// While the app is in the background (a phone's home button, a call) the game stands still and
// is silent; back in the foreground, time and sound are as they were before.
#include "engine/core/engine.h"

namespace pradera {

class BackgroundPause {
 public:
  // Called every frame with whether the app is in the background now.
  void Follow(Engine& engine, bool inBackground);

 private:
  bool paused_ = false;
  float timeScale_ = 1;
  bool audioPaused_ = false;
};

}  // namespace pradera
