#pragma once
// Dents a vehicle's body where it is hit: the vertices of its meshes near the first contact
// point are pushed in, more for harder and more head-on hits. Dents add up and stay for the
// rest of the scene.
#include <vector>

#include "platform/component.h"
#include "platform/rendering.h"
#include "platform/schema.h"

namespace pradera {

class CarDamage2 : public Component {
 public:
  static void Describe(Schema<CarDamage2>& s);

  float maxMoveDelta = 1.0f;
  float maxCollisionStrength = 50.0f;
  float YforceDamp = 0.1f;
  float demolutionRange = 0.5f;
  float impactDirManipulator = 0.0f;
  std::vector<ComponentRef<MeshFilter>> optionalMeshList;

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnMeshForce(Vec3 originPos, float force);
  void OnMeshForce(glm::vec4 originPosAndForce) { OnMeshForce(Vec3(originPosAndForce), originPosAndForce.w); }

  const std::vector<ComponentRef<MeshFilter>>& dented() const { return meshfilters; }

 private:
  std::vector<ComponentRef<MeshFilter>> meshfilters;
  float sqrDemRange = 0;
};

}  // namespace pradera
