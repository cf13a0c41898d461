#include "components/colouring.h"

#include "platform/game.h"
#include "platform/rendering.h"

namespace pradera {

void ColourOwnMaterial(Component& self, float red, float green, float blue) {
  // material() makes the object's own copy on first use, so objects sharing the asset keep theirs.
  MaterialData& material = self.Get<MeshRenderer>().material();
  material.shader = self.game().FindShader("Bumped Specular").name;
  material.color = Color{red, green, blue, 1};
}

}  // namespace pradera
