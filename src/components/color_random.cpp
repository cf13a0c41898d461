#include "components/color_random.h"

#include "components/colouring.h"
#include "platform/game.h"

namespace pradera {

void Color_random::Start() {
  col1 = game().RandomValue();
  col2 = game().RandomValue();
  col3 = game().RandomValue();
  ColourOwnMaterial(*this, col1, col2, col3);
}

}  // namespace pradera
