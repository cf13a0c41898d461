/*
 * Keeps the current colour in three fields and paints from them, with fixed values first and
 * random ones later.
 */
#include "components/cambio_color.h"

#include "components/colouring.h"
#include "platform/game.h"

namespace pradera {

void CambioColor::Start() {
  col1 = 0.8f;
  col2 = 0.3f;
  col3 = 0.0f;
  ColourOwnMaterial(*this, col1, col2, col3);
}

void CambioColor::BotonColor() {
  // The draws happen left to right: hue, saturation, value.
  const float hue = game().RandomValue(), saturation = game().RandomValue(), value = game().RandomValue();
  const Color c = mathf::BrightColor(hue, saturation, value);
  col1 = c.r;
  col2 = c.g;
  col3 = c.b;
  ColourOwnMaterial(*this, col1, col2, col3);
}

}  // namespace pradera
