#pragma once
// Which bodies the camera cannot see: skipping them saves their vertices and triangle setup,
// which the software rasteriser does on the drawing thread before any pixel.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace pradera {

struct Frustum {
  glm::vec4 planes[6];  // inside where dot(plane, (p, 1)) >= 0
};

// The six planes of a projection times view matrix (GL clip space).
Frustum FrustumOf(const glm::mat4& viewProj);
// True when the whole sphere lies outside one of the planes.
bool SphereOutside(const Frustum& f, const glm::vec3& centre, float radius);

}  // namespace pradera
