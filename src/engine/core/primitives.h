#pragma once
// Meshes made from primitive shapes, by name. Sizes follow the usual engine conventions, so
// models built from them read naturally:
//   "box"      1 x 1 x 1, centred; "box_fine" the same with 8 x 8 quads a face, to dent
//   "sphere"   diameter 1
//   "cylinder" diameter 1, height 2 (y -1..1)
//   "cone"     base diameter 1 at y -0.5, tip at y 0.5
//   "capsule"  diameter 1, height 2
//   "plane"    10 x 10 on the ground (x, z), facing up, 10 x 10 cells
//   "grid"     10 x 10 on the ground, 40 x 40 cells: a surface fine enough to dent or bend
// The round shapes also come as "_medium" (half the slices and stacks) and "_low" (a third),
// the same size, for far levels of detail: "sphere_medium", "cylinder_low", ...
// Triangles wind counter-clockwise seen from outside; normals and uvs are set (the ground
// shapes repeat their texture once per cell).
#include <string>

#include "platform/assets.h"

namespace pradera {

bool IsPrimitive(const std::string& name);
MeshData MakePrimitive(const std::string& name);  // an empty mesh for a name that is not one

}  // namespace pradera
