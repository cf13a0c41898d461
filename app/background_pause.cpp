#include "background_pause.h"

namespace pradera {

void BackgroundPause::Follow(Engine& engine, bool inBackground) {
  if (inBackground == paused_) return;
  paused_ = inBackground;
  if (inBackground) {
    // The game's own pause (time scale 0, sound paused) comes back as it was.
    timeScale_ = engine.timeScale();
    audioPaused_ = engine.audioPaused();
    engine.SetTimeScale(0);
    engine.SetAudioPaused(true);
  } else {
    engine.SetTimeScale(timeScale_);
    engine.SetAudioPaused(audioPaused_);
  }
}

}  // namespace pradera
