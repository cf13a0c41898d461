/*
 * Gives renderers and mesh filters a private copy of shared data on first write access, starts and
 * stops particles, and recomputes a mesh's bounds and normals.
 */
#include "platform/rendering.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace pradera {

MaterialData& MeshRenderer::material() {
  if (!ownCopy_) {
    // The object's own copy: other users of the shared material keep their look.
    auto copy = std::make_shared<MaterialData>(sharedMaterial ? sharedMaterial.get() : MaterialData{});
    copy->name += " (object)";
    sharedMaterial = Material(copy);
    ownCopy_ = true;
  }
  return sharedMaterial.get();
}

// Copies once, as material() does, but keeps the name; without a shared mesh it starts from an
// empty one.
MeshData& MeshFilter::mesh() {
  if (!ownCopy_) {
    auto copy = std::make_shared<MeshData>(sharedMesh ? sharedMesh.get() : MeshData{});
    sharedMesh = Mesh(copy);
    ownCopy_ = true;
  }
  return sharedMesh.get();
}

void ParticleSystem::Play() {
  playing_ = true;
  // Counts each call, even while already playing.
  ++plays_;
  static_cast<Engine&>(game()).trace().Event("particles", {{"object", gameObject().name()}, {"how", "play"}});
}

void ParticleSystem::Stop() { playing_ = false; }

void MeshData::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3(0);
  } else {
    boundsMin = boundsMax = vertices.front();
    for (const Vec3& v : vertices) {
      boundsMin = glm::min(boundsMin, v);
      boundsMax = glm::max(boundsMax, v);
    }
  }
  // Goes up for an empty mesh too.
  ++version;
}

void MeshData::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Left unnormalised, its length is twice the triangle's area, so larger triangles weigh more
    // in a shared vertex.
    Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  // Unused vertices and those whose sums cancel out point up instead of dividing by zero.
  for (Vec3& n : normals) n = glm::length(n) > 1e-12f ? glm::normalize(n) : Vec3(0, 1, 0);
  ++version;
}

}  // namespace pradera
