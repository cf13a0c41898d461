#include "engine/core/primitives.h"

namespace pradera {

bool IsPrimitive(const std::string& name) {
  return name == "box" || name == "sphere" || name == "cylinder" || name == "cone" || name == "capsule" ||
         name == "plane" || name == "grid";
}

// Placeholder until the renderer's generators land: a unit box of eight corners.
MeshData MakePrimitive(const std::string& name) {
  MeshData m;
  m.name = name;
  for (int i = 0; i < 8; ++i) m.vertices.push_back(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
  m.RecalculateBounds();
  return m;
}

}  // namespace pradera
