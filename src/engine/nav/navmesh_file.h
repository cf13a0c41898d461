#pragma once
// A built navmesh kept in a file, so the next run on the same ground loads it instead of building
// it again (about half a second natively, several on a slow machine). The file carries the key
// of what it was built from and a checksum; a file that does not match is not used.
#include <cstdint>
#include <string>

#include "engine/nav/navmesh_build.h"

namespace pradera::nav {

// The key of a build: its input (NavInput::Hash) and its settings.
std::uint64_t NavMeshKey(std::uint64_t inputHash, const NavBuildSettings& settings);

// Writes a temporary file beside `path` and renames it over `path`, so a reader never sees half
// a file. Returns why it could not, or "".
std::string SaveNavMesh(const dtNavMesh& mesh, std::uint64_t key, const std::string& path);

// Removes all but the `keep` newest navmesh-*.bin files in `folder`: a changed ground leaves
// its old mesh behind.
void PruneNavMeshes(const std::string& folder, int keep);

// The mesh in `path` if it was saved under `key` and is whole; otherwise null, with `why` set
// (left empty when there is no file at all).
NavMeshPtr LoadNavMesh(const std::string& path, std::uint64_t key, std::string& why);

}  // namespace pradera::nav
