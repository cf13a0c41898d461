#pragma once
// Shapes the farm field on its Terrain when the scene loads: gentle rolling hills, a flat band
// along the edge for the hedges, a flat farmyard, and the painted layers (grass, dry grass,
// earth, path, snow caps on the hill tops). The hills only rise from the edge's height, so the
// meadow beyond the hedges can lie at that height.
#include "platform/schema.h"
#include <vector>

#include "platform/terrain.h"

namespace pradera {

class Campo : public Component {
 public:
  float colinas = 1.0f;          // hill height, 1 = the field's usual hills, 0 = flat
  Vec2 patio{250, 250};          // centre of the flat farmyard (world x, z)
  float radioPatio = 28;         // its radius
  float radioCamino = 150;       // radius of the ring path around the farmyard
  float borde = 30;              // width of the flat band along the edge
  std::vector<GameObject> apoyar;  // objects set down on the ground once it is shaped

  static void Describe(Schema<Campo>& s);
  void Awake() override;

  // Height (0..1 of the terrain's size.y) at a point of the field, in the terrain's own x, z.
  float Altura(float x, float z, Vec2 size) const;

 private:
  void PlaceOnGround(const Terrain& t);
};

}  // namespace pradera
