#include "engine/nav/crowd.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <stdexcept>

namespace pradera::nav {
namespace {

// Agents start and walk close to the surface; targets may sit inside an obstacle, up on a
// vehicle or on a ramp course 30 units above the field (the chaser then runs below it), so
// they are looked for further away.
constexpr float kAgentExtents[3] = {2, 4, 2};
constexpr float kTargetExtents[3] = {8, 40, 8};
// A target that moved less than this (or than 5% of the way still to go) keeps the current
// path, so a chaser re-aimed every frame plans only now and then.
constexpr float kRetargetDistance = 0.25f;

dtCrowdAgentParams Params(const AgentSettings& s) {
  // Detour asserts on its limits; scene values out of them are brought inside.
  dtCrowdAgentParams p{};
  p.radius = std::clamp(s.radius, 0.05f, 4.0f);
  p.height = std::max(0.1f, s.height);
  p.maxAcceleration = std::max(0.0f, s.acceleration);
  p.maxSpeed = std::max(0.0f, s.speed);
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 3;
  return p;
}

float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

Crowd::Crowd(const dtNavMesh& mesh, int maxAgents) {
  crowd_ = dtAllocCrowd();
  query_ = dtAllocNavMeshQuery();
  auto* nav = const_cast<dtNavMesh*>(&mesh);  // Detour takes it mutable but only reads it here
  if (!crowd_ || !query_ || !crowd_->init(maxAgents, 4.0f, nav) || dtStatusFailed(query_->init(nav, 2048))) {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    throw std::runtime_error("navigation crowd could not start");
  }
  slots_.resize(maxAgents);
}

Crowd::~Crowd() {
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
}

std::optional<Vec3> Crowd::NearestPoint(Vec3 p, Vec3 extents) const {
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float at[3] = {p.x, p.y, p.z};
  float ext[3] = {extents.x, extents.y, extents.z};
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(at, ext, &filter, &ref, nearest)) || !ref) return std::nullopt;
  return Vec3(nearest[0], nearest[1], nearest[2]);
}

std::optional<int> Crowd::Add(Vec3 position, const AgentSettings& s) {
  auto start = NearestPoint(position, Vec3(kAgentExtents[0], kAgentExtents[1], kAgentExtents[2]));
  if (!start) return std::nullopt;
  dtCrowdAgentParams params = Params(s);
  float at[3] = {start->x, start->y, start->z};
  int idx = crowd_->addAgent(at, &params);
  if (idx < 0) return std::nullopt;
  slots_[idx] = Slot{};
  slots_[idx].used = true;
  slots_[idx].stoppingDistance = s.stoppingDistance;
  return idx;
}

void Crowd::Remove(int agent) {
  if (agent < 0 || agent >= static_cast<int>(slots_.size()) || !slots_[agent].used) return;
  crowd_->removeAgent(agent);
  slots_[agent] = Slot{};
}

void Crowd::SetSettings(int agent, const AgentSettings& s) {
  dtCrowdAgentParams params = Params(s);
  crowd_->updateAgentParameters(agent, &params);
  slots_[agent].stoppingDistance = s.stoppingDistance;
}

bool Crowd::RequestTarget(int agent, Vec3 target) {
  dtPolyRef ref = 0;
  float at[3] = {target.x, target.y, target.z};
  float nearest[3];
  dtQueryFilter filter;
  if (dtStatusFailed(query_->findNearestPoly(at, kTargetExtents, &filter, &ref, nearest)) || !ref) return false;
  return crowd_->requestMoveTarget(agent, ref, nearest);
}

bool Crowd::SetTarget(int agent, Vec3 target) {
  Slot& s = slots_[agent];
  float slack = std::max(kRetargetDistance, 0.05f * Flat(Position(agent), target));
  if (s.hasTarget && glm::length(target - s.target) < slack) return true;
  if (!s.stopped && !RequestTarget(agent, target)) return false;
  s.hasTarget = true;
  s.target = target;
  return true;
}

void Crowd::Stop(int agent) {
  crowd_->resetMoveTarget(agent);
  slots_[agent].hasTarget = false;
  slots_[agent].stopped = false;
}

void Crowd::Update(float dt) {
  if (dt <= 0) return;
  // Stopping distance: an agent close enough to its target halts, and walks on once it is not.
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    Slot& s = slots_[i];
    if (!s.used || !s.hasTarget) continue;
    float gap = Flat(Position(i), s.target);
    if (!s.stopped && s.stoppingDistance > 0) {
      // Start braking early enough to come to rest at the stopping distance.
      const dtCrowdAgent* a = crowd_->getAgent(i);
      float speed = glm::length(Velocity(i));
      float braking = speed * speed / (2 * std::max(0.1f, a->params.maxAcceleration));
      if (gap <= s.stoppingDistance + braking) {
        crowd_->resetMoveTarget(i);
        s.stopped = true;
      }
    } else if (s.stopped && gap > s.stoppingDistance * 1.1f + 0.5f) {
      s.stopped = !RequestTarget(i, s.target);
    }
  }
  crowd_->update(dt, nullptr);
}

Vec3 Crowd::Position(int agent) const {
  const float* p = const_cast<dtCrowd*>(crowd_)->getAgent(agent)->npos;
  return {p[0], p[1], p[2]};
}

Vec3 Crowd::Velocity(int agent) const {
  const float* v = const_cast<dtCrowd*>(crowd_)->getAgent(agent)->vel;
  return {v[0], v[1], v[2]};
}

float Crowd::RemainingDistance(int agent) const {
  const Slot& s = slots_[agent];
  if (!s.hasTarget) return 0;
  const dtCrowdAgent* a = const_cast<dtCrowd*>(crowd_)->getAgent(agent);
  // Along the corners the agent steers by, then straight on to the target past the last one.
  Vec3 at = Position(agent);
  float total = 0;
  bool reachesEnd = false;
  for (int i = 0; i < a->ncorners; ++i) {
    Vec3 c(a->cornerVerts[i * 3], a->cornerVerts[i * 3 + 1], a->cornerVerts[i * 3 + 2]);
    total += glm::length(c - at);
    at = c;
    reachesEnd = (a->cornerFlags[i] & DT_STRAIGHTPATH_END) != 0;
  }
  if (!reachesEnd) total += Flat(at, s.target);
  return total;
}

int Crowd::activeCount() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.used;
  return n;
}

}  // namespace pradera::nav
