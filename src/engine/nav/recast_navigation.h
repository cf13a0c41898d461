#pragma once
// The navigation device: builds the scene's navmesh from its markers on a worker thread, or a
// few tiles each frame where there are no threads (or takes it from the last build of the same
// ground, or from the file a run before kept of it), runs a DetourCrowd over it and moves each enabled NavMeshAgent's object along its
// path, on the ground and facing where it goes.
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
  // Where the navmesh is built: on a thread of its own, or in tiles between frames (the browser
  // without threads). The mesh is the same, and agents get it in the same frame either way.
  enum class Builder { kThread, kFrames };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr Builder kDefaultBuilder = Builder::kFrames;
#else
  static constexpr Builder kDefaultBuilder = Builder::kThread;
#endif
  // The time a frame gives the tiles in kFrames.
  static constexpr double kFrameBudgetMs = 8;

  explicit RecastNavigation(nav::NavBuildSettings settings = {}, Builder builder = kDefaultBuilder);
  ~RecastNavigation() override;

  // Each mesh built is kept in a file in `folder` (created when missing), and a scene whose
  // ground has one there loads it instead of building. Empty: no files.
  void KeepMeshesIn(std::string folder) { folder_ = std::move(folder); }

  void SceneLoaded(DeviceView& engine) override;
  void SceneUnloading(DeviceView& engine) override;
  void Update(DeviceView& engine, float scaledDt) override;

  // Waits for a build under way; true when the scene has a navmesh.
  bool WaitForNavMesh(DeviceView& engine);
  int buildsStarted() const { return builds_; }
  int meshesLoaded() const { return loads_; }  // from files
  bool building() const;  // a build has work left

 private:
  struct Agent;
  void SyncAgents(DeviceView& engine);
  bool untaken() const;  // a build is under way, or done and not yet taken
  void BuildTiles(double budgetMs);
  void Keep(std::shared_ptr<dtNavMesh> mesh);
  std::string FileOf(std::uint64_t key) const;
  void Save();

  nav::NavBuildSettings settings_;
  std::uint64_t hash_ = 0;
  std::uint64_t fileKey_ = 0;
  std::string folder_;
  Builder builder_;
  std::future<nav::NavMeshPtr> pending_;      // kThread
  std::unique_ptr<nav::NavMeshBuild> tiles_;  // kFrames
  std::string tilesFailed_;                   // kFrames: why the build stopped, told when the mesh is wanted
  std::shared_ptr<dtNavMesh> mesh_;
  std::map<std::uint64_t, std::shared_ptr<dtNavMesh>> cache_;  // by input hash
  bool failed_ = false;
  bool noSurface_ = false;
  std::unique_ptr<nav::Crowd> crowd_;
  std::unordered_map<std::uint64_t, std::unique_ptr<Agent>> agents_;
  int builds_ = 0;
  int loads_ = 0;
};

}  // namespace pradera
