/*
 * Turns a component into a plain shape description in body space. Terrain is handled first with
 * its heights copied; the rest must cast to Collider. Boxes, spheres and capsules have the scale
 * worked into their sizes here, while a mesh carries it along for BuildShape to apply to its
 * vertices.
 */
#include "engine/physics/collider_parts.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/terrain.h"

namespace pradera::physics {
namespace {

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

}  // namespace

bool PartOf(Component& c, Vec3 scale, Vec3 offset, Quat rotation, ShapePart& p, std::string& error) {
  p = ShapePart{};
  p.rotation = rotation;
  if (auto* t = dynamic_cast<Terrain*>(&c)) {
    // The terrain's own copy of its heights: Bullet keeps a pointer into it.
    auto grid = std::make_shared<physics::HeightGrid>();
    grid->resolution = std::max(2, t->resolution);
    grid->size = t->size;
    grid->heights = t->heights;
    // Pads with zeros or cuts to resolution squared, the exact count BuildShape insists on:
    // resolution 3 gives 9 heights.
    grid->heights.resize(static_cast<std::size_t>(grid->resolution) * grid->resolution, 0.0f);
    p.kind = ShapePart::Kind::HeightField;
    p.grid = grid;
    p.center = offset;
    return true;
  }
  auto* col = dynamic_cast<Collider*>(&c);
  if (!col) return false;
  p.friction = col->friction;
  p.bounciness = col->bounciness;
  Vec3 center(0);
  if (auto* b = dynamic_cast<BoxCollider*>(col)) {
    p.kind = ShapePart::Kind::Box;
    center = b->center() * scale;
    p.halfExtents = glm::abs(b->size() * scale) * 0.5f;
  } else if (auto* s = dynamic_cast<SphereCollider*>(col)) {
    p.kind = ShapePart::Kind::Sphere;
    center = s->center * scale;
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, -3, 2) becomes
    // 1.5.
    p.radius = s->radius * std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z));
  } else if (auto* cap = dynamic_cast<CapsuleCollider*>(col)) {
    p.kind = ShapePart::Kind::Capsule;
    center = cap->center * scale;
    p.axis = std::clamp(cap->direction, 0, 2);
    float along = std::abs(scale[p.axis]);
    // The wider cross axis sets the radius: along y at scale (2, 3, 1), radius 0.5 becomes 1 and
    // height 2 becomes 6.
    float across = p.axis == 0 ? MaxAbs(scale.y, scale.z) : p.axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y);
    p.radius = cap->radius * across;
    p.height = cap->height * along;
  } else if (auto* m = dynamic_cast<MeshCollider*>(col)) {
    if (!m->mesh) {
      error = "MeshCollider has no mesh";
      return false;
    }
    p.kind = ShapePart::Kind::Mesh;
    p.mesh = m->mesh.shared();
    p.scale = scale;
  } else {
    return false;
  }
  p.center = offset + rotation * center;
  return true;
}

}  // namespace pradera::physics
