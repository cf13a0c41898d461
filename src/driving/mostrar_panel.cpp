/*
 * Polls the key every frame and acts on its release, not its press; on other platforms the release
 * is ignored.
 */
#include "driving/mostrar_panel.h"

#include "driving/botones_ui.h"
#include "platform/game.h"

namespace pradera {

void MostrarPanel::Describe(Schema<MostrarPanel>& s) { s.Field("mostrar", &MostrarPanel::mostrar); }

void MostrarPanel::Update() {
  if (game().platform() == RuntimePlatform::Android && game().KeyReleased(Key::Back)) mostrar->MostrarPanel();
}

}  // namespace pradera
