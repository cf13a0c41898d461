#pragma once
// Meshes made from primitive shapes, by name: "box", "sphere", "cylinder", "cone", "capsule",
// "plane", "grid".
#include <string>

#include "platform/assets.h"

namespace pradera {

bool IsPrimitive(const std::string& name);
MeshData MakePrimitive(const std::string& name);

}  // namespace pradera
