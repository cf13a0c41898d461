#pragma once
// The physics device: keeps a Bullet world in step with the scene's colliders, bodies, wheels
// and terrains, steps it at 60 Hz on scaled time, writes poses, velocities and wheel readings
// back, and reports trigger entries and exits and collision starts through the engine.
// One body per Rigidbody, made of the enabled colliders of its object and of its descendants
// down to the next Rigidbody; colliders with no Rigidbody above them are static bodies of
// their own object. Events go to the collider's object and to its body's object.
#include <cstdint>
#include <memory>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/devices.h"
#include "engine/physics/world.h"

namespace pradera {

class Collider;
class Component;
class Rigidbody;
struct SceneObject;

class BulletPhysics final : public PhysicsDevice {
 public:
  BulletPhysics();
  ~BulletPhysics() override;

  void SceneLoaded(DeviceView& scene) override;
  void SceneUnloading(DeviceView& scene) override;
  void Step(DeviceView& scene, float scaledDt) override;
  ObjectId Pick(DeviceView& scene, float x, float y) override;
  void ObjectsRemoving(DeviceView& scene) override;

  // Width over height of the view that taps land on; the window side sets it.
  void SetViewAspect(float aspect) { aspect_ = aspect > 0 ? aspect : aspect_; }
  physics::World* world() { return world_.get(); }
  int stepsTaken() const { return steps_; }

 private:
  struct Record;
  struct Part;
 public:  // for the helpers of the .cpp
  struct Group;
  struct Placement;

 private:
  void Sync(DeviceView& scene);
  void Absorb(DeviceView& scene);
  void MarkTree(DeviceView& scene, SceneObject& o, bool walk);
  void Discover(DeviceView& scene, ObjectId id);
  void DiscoverTree(DeviceView& scene, SceneObject& o, bool underBody);
  bool Gather(DeviceView& scene, const Record& r, Group& g);
  void GatherTree(DeviceView& scene, SceneObject& o, const Placement& parentRel, Group& g);
  static void AddShapes(SceneObject& o, const Placement& rel, Group& g);
  void Build(DeviceView& scene, Group& g, Record& r);
  void Wake(Record& r);
  void WriteBack(DeviceView& scene);
  void Interpolate(DeviceView& scene);
  void Dispatch(DeviceView& scene);
  // Tells the side of part `self` (its collider's object and its body's object) about `other`.
  void TellTrigger(DeviceView& scene, std::uint64_t self, std::uint64_t other, bool enter);
  void TellContact(DeviceView& scene, std::uint64_t self, std::uint64_t other, const physics::ContactEvent& e, float sign);
  std::uint64_t TagOf(const Component& c);

  std::unique_ptr<physics::World> world_;
  // Ordered: bodies join the world and parts take their tags in one order whatever the standard
  // library's hashing, so a run's contacts and triggers come in the same order on every platform.
  std::map<std::uint64_t, std::unique_ptr<Record>> records_;
  std::unordered_map<std::uint64_t, Record*> byKey_;  // the same, found at once
  // Every collider that has been in the world keeps one tag while its object lives, so a body
  // rebuilt around it reports no new entries.
  std::unordered_map<const Component*, std::uint64_t> tags_;
  std::unordered_map<std::uint64_t, Part> parts_;
  std::uint64_t nextTag_ = 1;
  std::vector<ObjectId> pending_;  // changed objects to look for new bodies under
  std::unordered_set<std::uint64_t> moved_;  // objects whose moves one reading of changes has seen
  float accumulator_ = 0;
  float aspect_ = 16.0f / 9.0f;
  int steps_ = 0;
};

}  // namespace pradera
