#pragma once
// The physics device: keeps a Bullet world in step with the scene's colliders, bodies, wheels
// and terrains, steps it at 60 Hz on scaled time, writes poses, velocities and wheel readings
// back, and reports trigger entries and exits and collision starts through the engine.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/devices.h"
#include "engine/physics/world.h"

namespace pradera {

class Collider;
class Rigidbody;
struct SceneObject;

class BulletPhysics final : public PhysicsDevice {
 public:
  BulletPhysics();
  ~BulletPhysics() override;

  void SceneLoaded(Engine& engine) override;
  void SceneUnloading(Engine& engine) override;
  void Step(Engine& engine, float scaledDt) override;
  ObjectId Pick(Engine& engine, float x, float y) override;
  void ObjectsRemoving(Engine& engine) override;

  // Width over height of the view that taps land on; the window side sets it.
  void SetViewAspect(float aspect) { aspect_ = aspect > 0 ? aspect : aspect_; }
  physics::World* world() { return world_.get(); }
  int stepsTaken() const { return steps_; }

 private:
  struct Record;
  void Sync(Engine& engine);
  void Build(Engine& engine, SceneObject& o, Record& r);
  void WriteBack(Engine& engine);
  void Dispatch(Engine& engine);
  void TellTrigger(Engine& engine, ObjectId self, ObjectId other, bool enter);

  std::unique_ptr<physics::World> world_;
  std::unordered_map<std::uint64_t, std::unique_ptr<Record>> records_;
  float accumulator_ = 0;
  float aspect_ = 16.0f / 9.0f;
  int steps_ = 0;
  std::uint64_t stamp_ = 0;
};

}  // namespace pradera
