#include "engine/physics/collider_parts.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/terrain.h"

namespace pradera::physics {
namespace {

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

}  // namespace

ObjectParts PartsOf(SceneObject& o, Vec3 scale) {
  ObjectParts out;
  for (auto& c : o.components) {
    if (auto* t = dynamic_cast<Terrain*>(c.get()); t && t->enabled()) {
      // The terrain's own copy of its heights: Bullet keeps a pointer into it.
      auto grid = std::make_shared<physics::HeightGrid>();
      grid->resolution = std::max(2, t->resolution);
      grid->size = t->size;
      grid->heights = t->heights;
      grid->heights.resize(static_cast<std::size_t>(grid->resolution) * grid->resolution, 0.0f);
      ShapePart p;
      p.kind = ShapePart::Kind::HeightField;
      p.grid = grid;
      out.solid.push_back(p);
      continue;
    }
    auto* col = dynamic_cast<Collider*>(c.get());
    if (!col || !col->enabled()) continue;
    ShapePart p;
    if (auto* b = dynamic_cast<BoxCollider*>(col)) {
      p.kind = ShapePart::Kind::Box;
      p.center = b->center() * scale;
      p.halfExtents = glm::abs(b->size() * scale) * 0.5f;
    } else if (auto* s = dynamic_cast<SphereCollider*>(col)) {
      p.kind = ShapePart::Kind::Sphere;
      p.center = s->center * scale;
      p.radius = s->radius * std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z));
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(col)) {
      p.kind = ShapePart::Kind::Capsule;
      p.center = cap->center * scale;
      p.axis = std::clamp(cap->direction, 0, 2);
      float along = std::abs(scale[p.axis]);
      float across = p.axis == 0 ? MaxAbs(scale.y, scale.z) : p.axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y);
      p.radius = cap->radius * across;
      p.height = cap->height * along;
    } else if (auto* m = dynamic_cast<MeshCollider*>(col)) {
      if (!m->mesh) {
        out.error = "MeshCollider has no mesh";
        return out;
      }
      p.kind = ShapePart::Kind::Mesh;
      p.mesh = m->mesh.shared();
      p.scale = scale;
    } else {
      continue;
    }
    (col->isTrigger ? out.trigger : out.solid).push_back(p);
  }

  return out;
}

}  // namespace pradera::physics
