#include "driving/car_damage2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/physics.h"

namespace pradera {

void CarDamage2::Describe(Schema<CarDamage2>& s) {
  s.Field("maxMoveDelta", &CarDamage2::maxMoveDelta)
      .Field("maxCollisionStrength", &CarDamage2::maxCollisionStrength)
      .Field("YforceDamp", &CarDamage2::YforceDamp)
      .Field("demolutionRange", &CarDamage2::demolutionRange)
      .Field("impactDirManipulator", &CarDamage2::impactDirManipulator)
      .Field("optionalMeshList", &CarDamage2::optionalMeshList);
}

namespace {

constexpr float kTiny = 0.00001f;

Vec3 UnitOrZero(Vec3 v) {
  float len = glm::length(v);
  return len < kTiny ? Vec3(0) : v / len;
}

Vec3 Unscale(Vec3 v, Vec3 scale) {
  return Vec3(scale.x != 0 ? v.x / scale.x : 0, scale.y != 0 ? v.y / scale.y : 0, scale.z != 0 ? v.z / scale.z : 0);
}

// New normals for the moved vertices from the triangles around them, so the dent catches the
// light; the rest of the mesh keeps its normals (and its seams and poles their look).
void Reshade(MeshData& mesh, const std::vector<std::uint8_t>& moved) {
  if (mesh.normals.size() != mesh.vertices.size()) return;
  std::vector<Vec3> sum(mesh.vertices.size(), Vec3(0));
  const auto n = mesh.vertices.size();
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a >= n || b >= n || c >= n || !(moved[a] | moved[b] | moved[c])) continue;
    const Vec3 face = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    sum[a] += face;
    sum[b] += face;
    sum[c] += face;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (moved[i] && glm::dot(sum[i], sum[i]) > 1e-20f) mesh.normals[i] = glm::normalize(sum[i]);
}

void CollectMeshes(Transform t, std::vector<ComponentRef<MeshFilter>>& out) {
  GameObject o = t.gameObject();
  if (!o.activeSelf()) return;
  if (o.TryGet<MeshFilter>()) out.emplace_back(o);
  for (int i = 0; i < t.childCount(); ++i) CollectMeshes(t.GetChild(i).transform(), out);
}

}  // namespace

void CarDamage2::Start() {
  meshfilters.clear();
  if (!optionalMeshList.empty()) meshfilters = optionalMeshList;
  else CollectMeshes(transform(), meshfilters);
  sqrDemRange = demolutionRange * demolutionRange;
}

void CarDamage2::OnCollisionEnter(const Collision& collision) {
  if (collision.contacts.empty()) return;
  Vec3 v = collision.relativeVelocity;
  v.y *= YforceDamp;
  const ContactPoint& first = collision.contacts.front();
  const Vec3 c = UnitOrZero(transform().position() - first.point);
  const float s = glm::length(v) * glm::dot(first.normal, c);
  OnMeshForce(first.point, std::clamp(s / maxCollisionStrength, 0.0f, 1.0f));
}

void CarDamage2::OnMeshForce(Vec3 originPos, float force) {
  // Not a number (a strength over a maxCollisionStrength of 0) dents nothing, rather than
  // writing NaN into every vertex in range.
  force = std::isnan(force) ? 0.0f : std::clamp(force, 0.0f, 1.0f);
  const Vec3 axis = transform().position();
  for (const ComponentRef<MeshFilter>& ref : meshfilters) {
    MeshFilter& filter = ref.get();
    if (!filter.sharedMesh.IsSet()) ThrowMissing("mesh of '" + filter.gameObject().name() + "'");
    // The vertices' true world placement, so parts that are scaled or turned primitives dent
    // where they are hit and by world units.
    Transform part = filter.transform();
    const Vec3 at = part.position(), scale = part.lossyScale();
    const Quat turn = part.rotation(), unturn = glm::inverse(turn);
    std::vector<Vec3> vertices = filter.sharedMesh.get().vertices;
    std::vector<std::uint8_t> moved(vertices.size(), 0);
    bool any = false;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      Vec3& q = vertices[i];
      const Vec3 w = at + turn * (q * scale);
      const Vec3 d = w - originPos;
      const Vec3 f(axis.x - w.x, 0, axis.z - w.z);
      const float dd = glm::dot(d, d);
      if (!(dd < sqrDemRange)) continue;
      const float r = std::clamp(dd / sqrDemRange, 0.0f, 1.0f);
      const float delta = maxMoveDelta * (force * (1 - r));
      // A vertex on the vehicle's vertical axis has no horizontal way to it: push it straight
      // away from the contact point.
      const Vec3 towards = glm::dot(f, f) < kTiny * kTiny ? d : mathf::Slerp(d, f, impactDirManipulator);
      const Vec3 push = UnitOrZero(towards) * delta;
      if (push == Vec3(0)) continue;
      q += Unscale(unturn * push, scale);
      moved[i] = 1;
      any = true;
    }
    // Nothing moved: the mesh stays as it is and is not drawn anew.
    if (!any) continue;
    MeshData& mesh = filter.mesh();  // the vehicle's own copy: others using the asset stay whole
    mesh.vertices = std::move(vertices);
    Reshade(mesh, moved);
    mesh.RecalculateBounds();
  }
}

}  // namespace pradera
