/*
 * Gets a navmesh for each scene and keeps the agents' objects in step with a crowd walking on it.
 * A scene load gathers the marked ground and looks in the memory cache, then in the file folder,
 * and only then starts a build, which is left untaken until an agent, an unload or a caller wants
 * it. Each update first brings the crowd in line with the components, then advances it and writes
 * positions, velocities and facing back. Unloading must come before the next load, since it drops
 * the crowd and takes any build still out.
 */
#include "engine/nav/recast_navigation.h"

#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/device_view.h"
#include "engine/nav/nav_markers.h"
#include "engine/nav/navmesh_file.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/terrain.h"

namespace pradera {
namespace {

// An index used again under a new generation gets a new key, so it never finds the old object's
// record. Generation 2 with index 5 gives 0x200000005.
std::uint64_t KeyOf(ObjectId id) { return (static_cast<std::uint64_t>(id.generation) << 32) | id.index; }

// Navmesh files kept: one for each ground the game has, with room for a changed one.
constexpr int kMeshFiles = 6;

// A moved object is re-placed on the mesh only past this distance, not for rounding.
constexpr float kMovedByCode = 0.01f;

// Returns half extents. A mirrored scale would make them negative, hence the abs: size 4 at scale
// -0.5 gives 1.
nav::NavBox BoxOf(Transform t, Vec3 center, Vec3 size) {
  Vec3 s = t.lossyScale();
  return {t.position() + t.rotation() * (center * s), glm::abs(size * s) * 0.5f, t.rotation()};
}

void AddMesh(nav::NavInput& in, Transform t, const MeshData& m) {
  Vec3 s = t.lossyScale();
  Vec3 p = t.position();
  Quat q = t.rotation();
  // Testing i + 2 skips one or two leftover indices and holds for an empty list, where size() - 2
  // would wrap.
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    auto at = [&](std::uint32_t k) { return p + q * (m.vertices.at(k) * s); };
    in.AddTriangle(at(m.indices[i]), at(m.indices[i + 1]), at(m.indices[i + 2]));
  }
}

nav::NavInput Gather(DeviceView& engine) {
  nav::NavInput in;
  engine.ForEach<NavWalkable>([&](SceneObject& o, NavWalkable& w) {
    if (!w.enabled() || !engine.ActiveInHierarchy(o)) return;
    GameObject g = engine.Handle(o.id);
    Transform t = g.transform();
    // The first match wins: terrain, box, mesh collider, then drawn mesh. A mesh collider with no
    // mesh falls through to the filter.
    if (auto* terrain = g.TryGet<Terrain>()) {
      std::vector<float> h = terrain->heights;
      int res = std::max(2, terrain->resolution);
      // Works on a copy, padded with zero heights, so AddGrid gets exactly res x res values even
      // when the terrain holds fewer.
      h.resize(static_cast<std::size_t>(res) * res, 0.0f);
      in.AddGrid(t.position(), terrain->size, res, h);
    } else if (auto* box = g.TryGet<BoxCollider>()) {
      in.AddBoxTop(BoxOf(t, box->center(), box->size()));
    } else if (auto* mesh = g.TryGet<MeshCollider>(); mesh && mesh->mesh) {
      AddMesh(in, t, mesh->mesh.get());
    } else if (auto* filter = g.TryGet<MeshFilter>(); filter && filter->sharedMesh) {
      AddMesh(in, t, filter->sharedMesh.get());
    } else {
      engine.ReportError("navigation: '" + o.name + "' is marked walkable but has no terrain, box or mesh");
    }
  });
  engine.ForEach<NavObstacle>([&](SceneObject& o, NavObstacle& b) {
    if (!b.enabled() || !engine.ActiveInHierarchy(o)) return;
    GameObject g = engine.Handle(o.id);
    Vec3 size = b.size, center = b.center;
    // A zero size means "take the box collider's", centre included. With no collider it becomes a
    // unit cube around the marker's own centre, scaled by the object.
    if (size == Vec3(0)) {
      if (auto* box = g.TryGet<BoxCollider>()) {
        size = box->size();
        center = box->center();
      } else {
        size = Vec3(1);
      }
    }
    in.obstacles.push_back(BoxOf(g.transform(), center, size));
  });
  return in;
}

std::string Where(Vec3 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return buf;
}

}  // namespace

// What this device last told the crowd about one object. index is -1 while it has no place there;
// requested and warps are the component's counters as last seen, compared to notice a new order;
// placed is where the object was last put, so any other position means something else moved it.
struct RecastNavigation::Agent {
  ObjectId id;
  int index = -1;
  bool warned = false;
  std::uint64_t requested = 0, warps = 0;
  bool held = false;
  Vec3 placed{0, 0, 0};
  nav::AgentSettings settings;
};

RecastNavigation::RecastNavigation(nav::NavBuildSettings settings, Builder builder) : settings_(settings), builder_(builder) {}

RecastNavigation::~RecastNavigation() {
  agents_.clear();
  crowd_.reset();
  // The result is dropped, but the worker must end before the device is gone.
  if (pending_.valid()) pending_.wait();
}

void RecastNavigation::SceneLoaded(DeviceView& engine) {
  failed_ = false;
  noSurface_ = false;
  mesh_.reset();
  nav::NavInput input = Gather(engine);
  if (input.empty()) {
    noSurface_ = true;
    return;
  }
  // Stays set until Keep files the finished mesh under it, so a build has to be taken before
  // another load changes it. Settings are left out because they do not change within one device;
  // the file key has them.
  hash_ = input.Hash();
  if (auto it = cache_.find(hash_); it != cache_.end()) {
    mesh_ = it->second;
    return;
  }
  if (!folder_.empty()) {
    fileKey_ = nav::NavMeshKey(hash_, settings_);
    std::string why;
    if (nav::NavMeshPtr loaded = nav::LoadNavMesh(FileOf(fileKey_), fileKey_, why)) {
      ++loads_;
      Keep(std::shared_ptr<dtNavMesh>(loaded.release(), nav::NavMeshDeleter{}));
      return;
    }
    if (!why.empty()) std::fprintf(stderr, "pradera: navigation: %s; building it again\n", why.c_str());
  }
  ++builds_;
  // About half a second for the big field: off the main thread (or spread over frames), so the
  // scene opens at once.
  if (builder_ == Builder::kThread) {
    pending_ = std::async(std::launch::async, [in = std::move(input), s = settings_] { return nav::BuildNavMesh(in, s); });
    return;
  }
  tilesFailed_.clear();
  try {
    // The constructor can throw as well. The reason is stored and told by WaitForNavMesh, as a
    // failing tile's is.
    tiles_ = std::make_unique<nav::NavMeshBuild>(input, settings_);
  } catch (const std::exception& e) {
    tilesFailed_ = e.what();
  }
}

// Wider than building(): a finished or failed build still counts until WaitForNavMesh takes it.
bool RecastNavigation::untaken() const { return pending_.valid() || tiles_ || !tilesFailed_.empty(); }

bool RecastNavigation::building() const {
  return (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) ||
         (tiles_ && !tiles_->done());
}

// The clock is read after each tile, so at least one is built per call and the last may run past
// the budget. A failure is kept in tilesFailed_ and does not leave this method.
void RecastNavigation::BuildTiles(double budgetMs) {
  auto start = std::chrono::steady_clock::now();
  try {
    while (tiles_ && !tiles_->Step())
      if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= budgetMs) return;
  } catch (const std::exception& e) {
    tilesFailed_ = e.what();
    tiles_.reset();
  }
}

void RecastNavigation::SceneUnloading(DeviceView& engine) {
  agents_.clear();
  crowd_.reset();
  if (untaken()) WaitForNavMesh(engine);  // finish it for the cache; the next load may reuse it
  mesh_.reset();
}

bool RecastNavigation::WaitForNavMesh(DeviceView& engine) {
  if (builder_ == Builder::kFrames && untaken()) {
    // An infinite budget never runs out, so this returns only with all tiles built or a reason in
    // tilesFailed_.
    BuildTiles(INFINITY);
    if (!tilesFailed_.empty()) {
      failed_ = true;
      engine.ReportError("navigation: " + tilesFailed_);
      tilesFailed_.clear();
    } else {
      Keep(std::shared_ptr<dtNavMesh>(tiles_->Take().release(), nav::NavMeshDeleter{}));
      tiles_.reset();
      Save();
    }
  }
  if (pending_.valid()) {
    try {
      // get() rethrows what the worker threw and leaves pending_ invalid either way, so a build is
      // taken, or its failure told, once.
      Keep(std::shared_ptr<dtNavMesh>(pending_.get().release(), nav::NavMeshDeleter{}));
      Save();
    } catch (const std::exception& e) {
      failed_ = true;
      engine.FailScene(std::string("navigation: ") + e.what());
    }
  }
  return mesh_ != nullptr;
}

void RecastNavigation::Keep(std::shared_ptr<dtNavMesh> mesh) {
  // Keep a couple of grounds: the scenes that come back most are the last ones.
  if (cache_.size() >= 2) cache_.erase(cache_.begin());
  cache_[hash_] = mesh;
  mesh_ = mesh;
}

std::string RecastNavigation::FileOf(std::uint64_t key) const {
  char name[40];
  // The prefix and ending must match the filter in PruneNavMeshes, or old files would pile up.
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return folder_ + "/" + name;
}

void RecastNavigation::Save() {
  if (folder_.empty() || !mesh_) return;
  if (std::string error = nav::SaveNavMesh(*mesh_, fileKey_, FileOf(fileKey_)); !error.empty())
    std::fprintf(stderr, "pradera: navigation: %s\n", error.c_str());
  // Runs after the save so the new file counts among the newest.
  nav::PruneNavMeshes(folder_, kMeshFiles);
}

void RecastNavigation::Update(DeviceView& engine, float dt) {
  if (tiles_) BuildTiles(kFrameBudgetMs);
  bool anyAgent = false;
  engine.ForEach<NavMeshAgent>([&](SceneObject& o, NavMeshAgent& a) {
    anyAgent = anyAgent || (a.enabled() && engine.ActiveInHierarchy(o));
  });
  // With no live agent but records left, it goes on, so SyncAgents can take those out of the
  // crowd.
  if (!anyAgent && agents_.empty()) return;
  // An agent needs the mesh now; the build began at the scene load and is usually done.
  if (!mesh_ && !WaitForNavMesh(engine)) {
    engine.ForEach<NavMeshAgent>([&](SceneObject& o, NavMeshAgent& a) {
      if (!a.enabled() || !engine.ActiveInHierarchy(o)) return;
      auto& rec = agents_[KeyOf(o.id)];
      if (rec) return;
      rec = std::make_unique<Agent>();
      rec->id = o.id;
      // The record marks the agent as told, so the error is not repeated each frame.
      rec->warned = true;
      engine.ReportError("navigation: agent '" + o.name + "' has no walkable surface (" +
                         (noSurface_ ? "the scene marks none" : "the navmesh could not be built") + ")");
    });
    return;
  }
  if (!crowd_) crowd_ = std::make_unique<nav::Crowd>(*mesh_);
  SyncAgents(engine);
  // At zero time agents still join, leave and take orders, but nothing moves.
  if (dt <= 0) return;
  crowd_->Update(dt);
  for (auto& [key, rec] : agents_) {
    if (rec->index < 0) continue;
    SceneObject* o = engine.Resolve(rec->id);
    if (!o) continue;
    GameObject g = engine.Handle(rec->id);
    auto* a = g.TryGet<NavMeshAgent>();
    if (!a) continue;
    Transform t = g.transform();
    Vec3 v = crowd_->Velocity(rec->index);
    t.SetPosition(crowd_->Position(rec->index));
    // Read back rather than copied from the crowd, so rounding in the transform does not look like
    // a move next frame.
    rec->placed = t.position();
    a->velocity_ = v;
    if (!rec->held) a->remainingDistance_ = crowd_->RemainingDistance(rec->index);
    Vec3 flat(v.x, 0, v.z);
    // Height is ignored so agents stay upright on slopes, and below this speed the direction is
    // too unsteady to turn to.
    if (glm::length(flat) > 0.05f) {
      Quat want = LookRotation(glm::normalize(flat));
      Quat now = t.rotation();
      // q and -q are the same rotation, hence the abs; the min keeps rounding from pushing acos
      // out of its range.
      float cosHalf = std::min(1.0f, std::abs(glm::dot(now, want)));
      float angle = glm::degrees(2.0f * std::acos(cosHalf));
      float step = a->angularSpeed * dt;
      // Turns by at most step degrees: at 120 degrees a second and dt 0.5, a 90 degree turn goes
      // 60/90 of the way.
      t.SetRotation(angle <= step ? want : glm::slerp(now, want, step / angle));
    }
  }
}

void RecastNavigation::SyncAgents(DeviceView& engine) {
  std::unordered_map<std::uint64_t, bool> seen;
  engine.ForEach<NavMeshAgent>([&](SceneObject& o, NavMeshAgent& a) {
    if (!a.enabled() || !engine.ActiveInHierarchy(o)) return;
    std::uint64_t key = KeyOf(o.id);
    seen[key] = true;
    auto& slot = agents_[key];
    if (!slot) {
      slot = std::make_unique<Agent>();
      slot->id = o.id;
    }
    Agent& r = *slot;
    Transform t = engine.Handle(o.id).transform();
    nav::AgentSettings s{a.speed, a.acceleration, a.radius, a.height, a.stoppingDistance};
    Vec3 here = t.position();
    // A warp is counted separately because it may land within kMovedByCode of the old place.
    bool moved = r.index >= 0 && (glm::length(here - r.placed) > kMovedByCode || a.warps != r.warps);
    r.warps = a.warps;
    if (moved) {
      crowd_->Remove(r.index);
      r.index = -1;
    }
    if (r.index < 0) {
      auto idx = crowd_->Add(here, s);
      if (!idx) {
        if (!r.warned) engine.ReportError("navigation: agent '" + o.name + "' has no walkable surface near " + Where(here));
        r.warned = true;
        // Leaves only this agent; with index still -1 it is tried again next frame, without a
        // second error.
        return;
      }
      r.index = *idx;
      r.settings = s;
      r.placed = here;
      r.requested = a.requested - 1;  // a fresh agent takes the destination already set
      r.held = false;
    }
    if (s.speed != r.settings.speed || s.acceleration != r.settings.acceleration || s.radius != r.settings.radius ||
        s.height != r.settings.height || s.stoppingDistance != r.settings.stoppingDistance) {
      crowd_->SetSettings(r.index, s);
      r.settings = s;
    }
    if (a.isStopped != r.held) {
      r.held = a.isStopped;
      if (r.held) crowd_->Stop(r.index);
      else r.requested = a.requested - 1;  // walks on to its destination
    }
    if (!r.held && a.hasDestination() && a.requested != r.requested) {
      r.requested = a.requested;
      crowd_->SetTarget(r.index, a.destination());
    }
  });
  // Disabled, hidden or removed: out of the crowd; it comes back where it stands when enabled.
  for (auto it = agents_.begin(); it != agents_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    if (it->second->index >= 0) crowd_->Remove(it->second->index);
    it = agents_.erase(it);
  }
}

}  // namespace pradera
