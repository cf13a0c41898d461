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
  col1 = game().RandomValue();
  col2 = game().RandomValue();
  col3 = game().RandomValue();
  ColourOwnMaterial(*this, col1, col2, col3);
}

}  // namespace pradera
