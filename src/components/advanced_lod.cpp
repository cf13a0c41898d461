/*
 * Picks a band from the camera distance each frame and applies that band's mesh and material.
 */
#include "components/advanced_lod.h"

#include "platform/game.h"

namespace pradera {

namespace {
// Turns a list that is too short into a named error instead of a read past its end. Callers pass 0
// to 2, never a negative index.
template <class T>
const T& Element(const std::vector<T>& list, int i, const char* what) {
  if (i >= static_cast<int>(list.size())) ThrowMissing(std::string(what) + " " + std::to_string(i));
  return list[static_cast<std::size_t>(i)];
}
}  // namespace

void AdvancedLOD::Start() {
  CurrentComponent = ComponentRef<MeshFilter>(gameObject());
  CurrentComponent.get();  // no mesh holder: stop here, as the start does without one
  CurrentMaterial = Element(LOD_MATERIALS, 0, "LOD_MATERIALS element");
}

void AdvancedLOD::Update() {
  GameObject camera = game().MainCamera();
  if (!camera) return;
  const float d = glm::length(transform().position() - camera.transform().position());
  const float D = DistanceBetweenLOD;
  const float twoD = D + D, threeD = D * 3;
  int band;
  // With D = 10, a distance of 9 gives band 0, 10 and 20 both give band 1, 30 gives band 2, and 31
  // returns with nothing changed.
  if (d < D) band = 0;
  else if (D <= d && d <= twoD) band = 1;
  else if (twoD <= d && d <= threeD) band = 2;
  else return;
  CurrentComponent->SetMesh(Element(LOD_MESH, band, "LOD_MESH element"));
  CurrentMaterial = Element(LOD_MATERIALS, band, "LOD_MATERIALS element");
  Get<MeshRenderer>().SetSharedMaterial(CurrentMaterial);
}

}  // namespace pradera
