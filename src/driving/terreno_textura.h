#pragma once
// Greys the sky and repaints the terrain on start: the weights of one texture layer move into
// another, the direction set by whether `arbol` is switched on.
#include "platform/schema.h"
#include "platform/terrain.h"

namespace pradera {

class terrenoTextura : public Component {
 public:
  ComponentRef<Terrain> terrain;
  GameObject arbol;

  static void Describe(Schema<terrenoTextura>& s);
  void Start() override;
  void UpdateTerrainTexture(Terrain& terrainData, int textureNumberFrom, int textureNumberTo);
};

}  // namespace pradera
