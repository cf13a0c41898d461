#pragma once
// The fixture of the physics and navigation scene tests: the real engine with both devices on
// a small fixture scene, and components that record what they are told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/recast_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "engine/physics/vehicle_controller.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/schema.h"
#include "platform/terrain.h"
#include "support/test_engine.h"

namespace pradera::physics_fixture {

inline std::vector<std::string> g_events;
struct SeenCollision {
  std::string self, other;
  std::vector<ContactPoint> contacts;
  Vec3 relativeVelocity;
  bool colliderSet = false;
  bool bodySet = false;  // the other party has a Rigidbody
};
inline std::vector<SeenCollision> g_collisions;

// Notes every contact point it gets, as "Self enter|exit|tap Other".
class Recorder : public Component {
 public:
  static void Describe(Schema<Recorder>&) {}
  void OnTriggerEnter(Collider& other) override { g_events.push_back(gameObject().name() + " enter " + other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { g_events.push_back(gameObject().name() + " exit " + other.gameObject().name()); }
  void OnCollisionEnter(const Collision& c) override {
    g_collisions.push_back({gameObject().name(), c.other.name(), c.contacts, c.relativeVelocity, c.collider != nullptr,
                            c.rigidbody != nullptr});
  }
  void OnTapRelease() override { g_events.push_back(gameObject().name() + " tap"); }
};

// Sets its agent's destination to the target every frame, as the chasers do.
class Follow : public Component {
 public:
  GameObject target;
  static void Describe(Schema<Follow>& s) { s.Field("target", &Follow::target); }
  void Update() override { Get<NavMeshAgent>().SetDestination(target.transform().position()); }
};

// Removes its target in its every-frame step once armed: after that frame's physics step.
class Remover : public Component {
 public:
  GameObject target;
  bool armed = false;
  static void Describe(Schema<Remover>& s) { s.Field("target", &Remover::target); }
  void Update() override {
    if (armed && target) game().Remove(target);
  }
};

inline void Register(ClassRegistry& r) {
  r.Add<Recorder>("Recorder");
  r.Add<Remover>("Remover");
  r.Add<Follow>("Follow");
}

inline std::vector<std::string> EventsOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& e : g_events)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

class PhysicsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    g_collisions.clear();
  }
  void Open(const std::string& scene) {
    t = std::make_unique<testing::TestEngine>(PRADERA_TEST_FIXTURES "/physics", Register);
    t->engine().SetDevices({.physics = &physics, .navigation = &navigation});
    t->engine().Boot(scene);
  }
  Engine& e() { return t->engine(); }
  GameObject Obj(const std::string& name) { return t->Object(name); }
  void Hold(const char* control, bool on) {
    if (on) e().input().controls.insert(control);
    else e().input().controls.erase(control);
  }
  void ExpectNoReports() {
    for (auto& r : e().reports()) ADD_FAILURE() << "engine report: " << r.what;
  }
  float Rpm(const char* wheel) { return Obj(wheel).Get<WheelCollider>().rpm(); }

  BulletPhysics physics;
  RecastNavigation navigation;
  std::unique_ptr<testing::TestEngine> t;
};

}  // namespace pradera::physics_fixture
