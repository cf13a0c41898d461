#pragma once
// The Bullet world behind the physics device: bodies made of shape parts, one fixed step at a
// time, trigger overlaps and solid contact starts gathered after each step, and ray casts.
// It knows nothing of scenes: each body carries the key of its owner, and events report keys.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/assets.h"
#include "platform/math.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace pradera::physics {

struct Pose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

// A height grid for a terrain collider: res x res samples, row-major (z rows, x columns),
// each 0..1 of size.y, spanning size.x by size.z from the body origin.
struct HeightGrid {
  int resolution = 0;
  Vec3 size{0, 0, 0};
  std::vector<float> heights;
};

struct ShapePart {
  enum class Kind { Box, Sphere, Capsule, Mesh, HeightField };
  Kind kind = Kind::Box;
  std::uint64_t tag = 0;      // the collider it stands for, as events name it (0: the body's key)
  float friction = 0.6f, bounciness = 0;  // averaged with the other party's at each contact
  Vec3 center{0, 0, 0};       // in body space, already scaled
  Quat rotation{1, 0, 0, 0};  // in body space
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  float radius = 0.5f;        // sphere, capsule
  float height = 2;           // capsule, end to end
  int axis = 1;               // capsule: 0 x, 1 y, 2 z
  std::shared_ptr<const MeshData> mesh;  // mesh: triangles in mesh space
  Vec3 scale{1, 1, 1};        // mesh: scale applied to its vertices
  std::shared_ptr<const HeightGrid> grid;
};

enum class Motion { Static, Kinematic, Dynamic };

struct BodyDesc {
  std::uint64_t key = 0;  // the owner, as reported in events and hits
  Motion motion = Motion::Static;
  bool trigger = false;   // overlaps are reported, nothing is pushed
  float mass = 1;
  bool gravity = true;
  float drag = 0, angularDrag = 0.05f;
  Vec3 centerOfMass{0, 0, 0};  // body space
  std::vector<ShapePart> parts;
  Pose pose;
};

struct BodyId {
  std::uint32_t value = 0;
  bool operator==(const BodyId&) const = default;
  explicit operator bool() const { return value != 0; }
};

// Events are per pair of parts: `a`, `b` are the bodies' keys, `ta`, `tb` the parts' tags.
struct TriggerEvent {
  std::uint64_t a = 0, b = 0;
  std::uint64_t ta = 0, tb = 0;  // ta < tb
  bool enter = true;
};

struct ContactPointData {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};  // points from b towards a
};

struct ContactEvent {
  std::uint64_t a = 0, b = 0;
  std::uint64_t ta = 0, tb = 0;  // ta < tb
  std::vector<ContactPointData> points;
  Vec3 relativeVelocity{0, 0, 0};  // velocity of a minus velocity of b at the first point, as the contact began
};

struct RayHit {
  std::uint64_t key = 0;
  std::uint64_t tag = 0;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
};

class Vehicle;
struct WheelDesc;

class World {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Throws std::invalid_argument for a shape Bullet cannot take (non-positive mass on a moving
  // body, an empty mesh, a grid whose size does not match).
  BodyId Add(const BodyDesc& desc);
  void Remove(BodyId id);
  bool Has(BodyId id) const { return bodies_.count(id.value) != 0; }

  // Moves a body at once, without sweeping through what lies between.
  void Teleport(BodyId id, const Pose& pose);
  // Moves a kinematic body over one step: it gets the velocity of that move, so what it
  // pushes is pushed along rather than just shoved out of the way.
  void MoveKinematic(BodyId id, const Pose& pose);
  Pose GetPose(BodyId id) const;
  // A moving body falls asleep once it has lain still a while (Bullet then neither moves nor
  // tests it) and wakes when touched by something awake, moved, pushed or given a velocity.
  bool Resting(BodyId id) const;
  // Puts a kinematic body that rides on a moving one (its triggers) to sleep with it, or wakes it.
  void RestWith(BodyId rider, bool resting);
  std::size_t restingCount() const;
  Vec3 LinearVelocity(BodyId id) const;
  Vec3 AngularVelocity(BodyId id) const;
  void SetLinearVelocity(BodyId id, Vec3 v);
  void SetAngularVelocity(BodyId id, Vec3 w);
  void ApplyForce(BodyId id, Vec3 force);  // for the next step only
  void ApplyImpulse(BodyId id, Vec3 impulse);  // a change of momentum, now

  // Raycast vehicle on a dynamic body; the vehicle lives until the chassis is removed.
  Vehicle& AddVehicle(BodyId chassis, const std::vector<WheelDesc>& wheels);
  Vehicle* FindVehicle(BodyId chassis);

  // One fixed step of kStep seconds; the events of that step replace the last ones.
  void Step();
  const std::vector<TriggerEvent>& triggerEvents() const { return triggerEvents_; }
  const std::vector<ContactEvent>& contactEvents() const { return contactEvents_; }

  // Drops every overlap and touch of a part leaving for good, so no later step reports them;
  // returns the parts it overlapped as a trigger pair.
  std::vector<std::uint64_t> ForgetOverlaps(std::uint64_t tag);

  // The closest collider hit between two points; triggers count only when asked.
  std::optional<RayHit> Raycast(Vec3 from, Vec3 to, bool hitTriggers) const;

  std::size_t bodyCount() const { return bodies_.size(); }
  btDiscreteDynamicsWorld& bullet() { return *dynamics_; }

  struct Body;
  struct Impl;

 private:
  void GatherEvents();
  void WakeAround(const btCollisionObject& o);

  std::unique_ptr<Impl> impl_;
  btDiscreteDynamicsWorld* dynamics_ = nullptr;
  std::unordered_map<std::uint32_t, std::unique_ptr<Body>> bodies_;
  std::uint32_t nextId_ = 1;
  std::vector<std::unique_ptr<Vehicle>> vehicles_;
  std::vector<TriggerEvent> triggerEvents_;
  std::vector<ContactEvent> contactEvents_;
};

}  // namespace pradera::physics
