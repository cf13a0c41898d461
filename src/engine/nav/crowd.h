#pragma once
// DetourCrowd agents over one navmesh: add, re-target, update, read back. Setting the same or a
// nearby target again is cheap, so callers may set it every frame.
#include <memory>
#include <optional>
#include <vector>

#include "platform/math.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;

namespace pradera::nav {

struct AgentSettings {
  float speed = 3.5f;
  float acceleration = 8;
  float radius = 0.5f;
  float height = 2;
  float stoppingDistance = 0;
};

class Crowd {
 public:
  // The navmesh must outlive the crowd.
  explicit Crowd(const dtNavMesh& mesh, int maxAgents = 128);
  ~Crowd();
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  // The agent index, or nothing when no walkable polygon lies near `position`.
  std::optional<int> Add(Vec3 position, const AgentSettings& settings);
  void Remove(int agent);
  void SetSettings(int agent, const AgentSettings& settings);
  // False when no walkable polygon lies near the target; the agent keeps its old one.
  bool SetTarget(int agent, Vec3 target);
  void Stop(int agent);

  void Update(float dt);
  Vec3 Position(int agent) const;
  Vec3 Velocity(int agent) const;
  // Along its path to the target; 0 with no target.
  float RemainingDistance(int agent) const;
  std::optional<Vec3> NearestPoint(Vec3 p, Vec3 extents) const;
  int activeCount() const;

 private:
  struct Slot {
    bool used = false;
    bool hasTarget = false;
    bool stopped = false;  // within its stopping distance
    Vec3 target{0, 0, 0};
    float stoppingDistance = 0;
  };
  bool RequestTarget(int agent, Vec3 target);

  dtCrowd* crowd_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::vector<Slot> slots_;
};

}  // namespace pradera::nav
