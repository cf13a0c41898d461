/*
 * Builds the Bullet shape of a body from its parts. BuildShape picks between a bare shape and a
 * compound, BuildPart makes the shape of one part, and PartOffset says where that shape's centre
 * lies. Shapes and the buffers they point into go into the ShapeStore, which must outlive their
 * use by Bullet; the pointers handed around are non-owning. The root is set last, so a throw on a
 * bad part leaves it as it was.
 */
#include "engine/physics/shapes.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <stdexcept>

namespace pradera::physics {
namespace {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }

void BuildPart(const ShapePart& part, Motion motion, ShapeStore& store, btCollisionShape*& out) {
  switch (part.kind) {
    case ShapePart::Kind::Box: {
      // The floor keeps a flat or zero-sized box from having no thickness.
      Vec3 h = glm::max(glm::abs(part.halfExtents), Vec3(0.001f));
      store.shapes.push_back(std::make_unique<btBoxShape>(ToBt(h)));
      break;
    }
    case ShapePart::Kind::Sphere:
      store.shapes.push_back(std::make_unique<btSphereShape>(std::max(0.001f, part.radius)));
      break;
    case ShapePart::Kind::Capsule: {
      float r = std::max(0.001f, part.radius);
      // The part's height includes both caps, while Bullet wants the straight section alone:
      // height 2 with radius 0.5 leaves 1. A capsule shorter than its diameter becomes a sphere.
      float cylinder = std::max(0.0f, part.height - 2 * r);
      int axis = std::clamp(part.axis, 0, 2);
      if (axis == 0)
        store.shapes.push_back(std::make_unique<btCapsuleShapeX>(r, cylinder));
      else if (axis == 2)
        store.shapes.push_back(std::make_unique<btCapsuleShapeZ>(r, cylinder));
      else
        store.shapes.push_back(std::make_unique<btCapsuleShape>(r, cylinder));
      break;
    }
    case ShapePart::Kind::Mesh: {
      if (!part.mesh || part.mesh->vertices.empty() || part.mesh->indices.size() < 3)
        throw std::invalid_argument("mesh collider has no triangles");
      const MeshData& m = *part.mesh;
      std::vector<float> v;
      v.reserve(m.vertices.size() * 3);
      for (Vec3 p : m.vertices) {
        p *= part.scale;
        v.insert(v.end(), {p.x, p.y, p.z});
      }
      // The hull copies its points, so the local vertex list need not be stored on this path.
      if (motion == Motion::Dynamic) {
        // Bullet moves only convex shapes well; a dynamic mesh collides as its hull.
        auto hull = std::make_unique<btConvexHullShape>(v.data(), static_cast<int>(m.vertices.size()),
                                                        static_cast<int>(3 * sizeof(float)));
        hull->optimizeConvexHull();
        store.shapes.push_back(std::move(hull));
        break;
      }
      // Drops a trailing incomplete triangle: 7 indices keep 6.
      std::vector<int> idx(m.indices.begin(), m.indices.begin() + (m.indices.size() / 3) * 3);
      for (int i : idx)
        if (i < 0 || static_cast<std::size_t>(i) >= m.vertices.size())
          throw std::invalid_argument("mesh collider has an index past its vertices");
      store.vertices.push_back(std::move(v));
      store.indices.push_back(std::move(idx));
      // Take the addresses after the move into the store, since Bullet reads these buffers in
      // place. Later growth of the outer vectors moves the inner ones without moving their data.
      auto& vv = store.vertices.back();
      auto& ii = store.indices.back();
      store.meshes.push_back(std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(ii.size() / 3), ii.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(vv.size() / 3), vv.data(), static_cast<int>(3 * sizeof(float))));
      store.shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(store.meshes.back().get(), true));
      break;
    }
    case ShapePart::Kind::HeightField: {
      const auto& g = part.grid;
      if (!g || g->resolution < 2 || g->heights.size() != static_cast<std::size_t>(g->resolution) * g->resolution)
        throw std::invalid_argument("terrain heights do not match its resolution");
      auto [lo, hi] = std::minmax_element(g->heights.begin(), g->heights.end());
      // A grid of zeros gets the range 0 to 0.0001 instead of an empty one. PartOffset repeats
      // this formula; if the two differed, the surface would sit at the wrong height.
      float minH = *lo, maxH = std::max(*hi, *lo + 1e-4f);
      auto hf = std::make_unique<btHeightfieldTerrainShape>(g->resolution, g->resolution, g->heights.data(), 1.0f,
                                                            minH, maxH, 1, PHY_FLOAT, false);
      // Points are one more than cells: 5 points over a size of 100 give a cell of 0.25 and a
      // scaling of 25.
      float cell = 1.0f / static_cast<float>(g->resolution - 1);
      hf->setLocalScaling(btVector3(g->size.x * cell, g->size.y, g->size.z * cell));
      store.grids.push_back(g);
      store.shapes.push_back(std::move(hf));
      break;
    }
  }
  out = store.shapes.back().get();
}

// Bullet centres a height field on its bounds; our terrains start at their origin corner.
Vec3 PartOffset(const ShapePart& part) {
  if (part.kind != ShapePart::Kind::HeightField) return part.center;
  auto [lo, hi] = std::minmax_element(part.grid->heights.begin(), part.grid->heights.end());
  // Heights from 0 to 0.5 with size.y 20 give a middle of 0.25, so the shape is raised by 5.
  float mid = (*lo + std::max(*hi, *lo + 1e-4f)) * 0.5f;
  return part.center + part.rotation * Vec3(part.grid->size.x * 0.5f, mid * part.grid->size.y, part.grid->size.z * 0.5f);
}

}  // namespace

void BuildShape(const BodyDesc& d, ShapeStore& store) {
  // Bullet puts a dynamic body's origin at its centre of mass, so parts are shifted by it; other
  // bodies keep their own origin.
  Vec3 com = d.motion == Motion::Dynamic ? d.centerOfMass : Vec3(0);
  // A bare shape has no transform of its own, so it serves just when the part is centred on the
  // origin and unrotated.
  if (d.parts.size() == 1 && PartOffset(d.parts[0]) == com && d.parts[0].rotation == Quat(1, 0, 0, 0)) {
    BuildPart(d.parts[0], d.motion, store, store.root);
    return;
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(d.parts.size()));
  for (const auto& part : d.parts) {
    btCollisionShape* child = nullptr;
    BuildPart(part, d.motion, store, child);
    Quat q = part.rotation;
    // Quat's constructor takes w first, btQuaternion takes it last.
    compound->addChildShape(btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(PartOffset(part) - com)), child);
  }
  store.shapes.push_back(std::move(compound));
  store.root = store.shapes.back().get();
}

}  // namespace pradera::physics
