#pragma once
// The navigation device: builds the scene's navmesh from its markers on a worker thread (or
// takes it from the last build of the same ground), runs a DetourCrowd over it and moves each
// enabled NavMeshAgent's object along its path, on the ground and facing where it goes.
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/devices.h"
#include "engine/nav/crowd.h"
#include "engine/nav/navmesh_build.h"

namespace pradera {

class NavMeshAgent;

class RecastNavigation final : public NavigationDevice {
 public:
  explicit RecastNavigation(nav::NavBuildSettings settings = {});
  ~RecastNavigation() override;

  void SceneLoaded(DeviceView& engine) override;
  void SceneUnloading(DeviceView& engine) override;
  void Update(DeviceView& engine, float scaledDt) override;

  // Waits for a build under way; true when the scene has a navmesh.
  bool WaitForNavMesh(DeviceView& engine);
  int buildsStarted() const { return builds_; }

 private:
  struct Agent;
  void SyncAgents(DeviceView& engine);

  nav::NavBuildSettings settings_;
  std::uint64_t hash_ = 0;
  std::future<nav::NavMeshPtr> pending_;
  std::shared_ptr<dtNavMesh> mesh_;
  std::map<std::uint64_t, std::shared_ptr<dtNavMesh>> cache_;  // by input hash
  bool failed_ = false;
  bool noSurface_ = false;
  std::unique_ptr<nav::Crowd> crowd_;
  std::unordered_map<std::uint64_t, std::unique_ptr<Agent>> agents_;
  int builds_ = 0;
};

}  // namespace pradera
