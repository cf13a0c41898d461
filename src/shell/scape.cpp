/*
 * Loads scene 0 when the back key is released on Android.
 */
#include "shell/scape.h"

#include "platform/game.h"

namespace pradera {

void Scape::Update() {
  if (game().platform() == RuntimePlatform::Android && game().KeyReleased(Key::Back)) game().LoadScene(0);
}

}  // namespace pradera
