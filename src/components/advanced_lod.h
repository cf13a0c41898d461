#pragma once
// Distance level of detail: three bands of equal width around the main camera, each with its
// own mesh and shared material. Beyond the third band the object keeps what it showed last.
#include <vector>

#include "platform/component.h"
#include "platform/rendering.h"
#include "platform/schema.h"

namespace pradera {

class AdvancedLOD : public Component {
 public:
  static void Describe(Schema<AdvancedLOD>& s) {
    s.Field("LOD_MESH", &AdvancedLOD::LOD_MESH)
        .Field("LOD_MATERIALS", &AdvancedLOD::LOD_MATERIALS)
        .Field("DistanceBetweenLOD", &AdvancedLOD::DistanceBetweenLOD);
  }

  std::vector<Mesh> LOD_MESH;
  std::vector<Material> LOD_MATERIALS;
  float DistanceBetweenLOD = 0;

  void Start() override;
  void Update() override;

 private:
  ComponentRef<MeshFilter> CurrentComponent;
  Material CurrentMaterial;
};

}  // namespace pradera
