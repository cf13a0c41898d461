#pragma once
// Bullet shapes from shape parts, with everything Bullet keeps pointers into held alive.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/world.h"

namespace pradera::physics {

// Everything Bullet needs kept alive for one body's shape.
struct ShapeStore {
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
  std::vector<std::vector<float>> vertices;
  std::vector<std::vector<int>> indices;
  std::vector<std::shared_ptr<const HeightGrid>> grids;
  btCollisionShape* root = nullptr;
};

// The shape of a body: one part as it is, several (or one off the centre of mass) as a
// compound. Throws std::invalid_argument for parts Bullet cannot take.
void BuildShape(const BodyDesc& desc, ShapeStore& store);

}  // namespace pradera::physics
