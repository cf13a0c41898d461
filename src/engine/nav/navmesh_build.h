#pragma once
// A single-tile Recast build of walkable triangles with blocking boxes cut out.
#include <memory>
#include <string>

#include "engine/nav/nav_input.h"

class dtNavMesh;

namespace pradera::nav {

struct NavBuildSettings {
  float cellSize = 0.5f;   // coarse enough that a 500 x 500 field builds in about half a second
  float cellHeight = 0.2f;
  float agentHeight = 2.0f;
  float agentRadius = 0.5f;
  float agentClimb = 0.6f;
  float maxSlope = 45;     // degrees
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Throws std::runtime_error saying which stage failed (no walkable surface, too many cells...).
NavMeshPtr BuildNavMesh(const NavInput& input, const NavBuildSettings& settings = {});

}  // namespace pradera::nav
