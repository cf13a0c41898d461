/*
 * Turns three random draws into a colour and paints the object, overwriting any channel values set
 * through the schema.
 */
#include "components/color_random.h"

#include "components/colouring.h"
#include "platform/game.h"

namespace pradera {

void Color_random::Start() {
  const float hue = game().RandomValue(), saturation = game().RandomValue(), value = game().RandomValue();
  const Color c = mathf::BrightColor(hue, saturation, value);
  col1 = c.r;
  col2 = c.g;
  col3 = c.b;
  ColourOwnMaterial(*this, col1, col2, col3);
}

}  // namespace pradera
