#pragma once
// The colouring step shared by Color_random and CambioColor.
#include "platform/component.h"

namespace pradera {

// Gives the object material of `self`'s object the "Bumped Specular" shader and the colour.
void ColourOwnMaterial(Component& self, float red, float green, float blue);

}  // namespace pradera
