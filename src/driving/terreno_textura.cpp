/*
 * Start picks the direction from the tree's active state, and UpdateTerrainTexture reads the whole
 * weight map, edits it and writes it back once per call.
 */
#include "driving/terreno_textura.h"

#include <algorithm>
#include <string>

#include "platform/game.h"

namespace pradera {

void terrenoTextura::Describe(Schema<terrenoTextura>& s) {
  s.Field("terrain", &terrenoTextura::terrain).Field("arbol", &terrenoTextura::arbol);
}

void terrenoTextura::Start() {
  game().skyMaterial().get().SetColor("_Tint", Color{0.5f, 0.5f, 0.5f, 1.0f});
  if (arbol.activeSelf()) {
    // Snow over the grass, and over the dry grass and the bare dirt too, so the whole field
    // turns white but for the road.
    UpdateTerrainTexture(*terrain, 0, 4);
    UpdateTerrainTexture(*terrain, 1, 4);
    UpdateTerrainTexture(*terrain, 2, 4);
  } else
    UpdateTerrainTexture(*terrain, 4, 0);
}

void terrenoTextura::UpdateTerrainTexture(Terrain& terrainData, int from, int to) {
  const int layers = terrainData.layerCount();
  // Checked before the map is read, because a layer outside the range would index into a
  // neighbouring cell or past the end.
  if (from < 0 || to < 0 || from >= layers || to >= layers)
    ThrowMissing("texture layer " + std::to_string(std::max(from, to)) + " of a terrain with " + std::to_string(layers));
  std::vector<float> w = terrainData.GetAlphamaps();
  const int width = terrainData.alphamapResolution, height = terrainData.alphamapResolution;
  for (int i = 0; i < width; ++i)
    for (int j = 0; j < height; ++j) {
      // Each cell's layer weights lie side by side. With 5 layers and a height of 512, cell (1, 2)
      // starts at (512 + 2) * 5 = 2570.
      const std::size_t cell = (static_cast<std::size_t>(i) * height + j) * layers;
      // The larger weight is kept, not the sum: 0.7 moved onto 0.2 leaves 0.7.
      const float m = std::max(w[cell + from], w[cell + to]);
      w[cell + to] = m;
      w[cell + from] = 0.0f;
    }
  terrainData.SetAlphamaps(std::move(w));
}

}  // namespace pradera
