#pragma once
// A tiled Recast build of walkable triangles with blocking boxes cut out, whole or a tile at a time.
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

// The same build in steps, for a caller with no thread to give it: the field is cut into square
// tiles and each step builds one, so a frame can run steps until its time is spent.
class NavMeshBuild {
 public:
  NavMeshBuild(const NavInput& input, const NavBuildSettings& settings = {});  // throws as BuildNavMesh
  ~NavMeshBuild();
  NavMeshBuild(const NavMeshBuild&) = delete;
  NavMeshBuild& operator=(const NavMeshBuild&) = delete;

  bool Step();  // builds the next tile; true once all are built; throws as BuildNavMesh
  bool done() const;
  int tiles() const;
  NavMeshPtr Take();  // the mesh, once done

  struct Parts;

 private:
  std::unique_ptr<Parts> parts_;
};

}  // namespace pradera::nav
