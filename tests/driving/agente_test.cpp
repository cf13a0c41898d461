// The chasers on a fixture with real physics and navigation: the bull goes round a wall and
// reaches a vehicle standing still, loses one driving away at full speed, follows a re-aimed
// target from the next frame, and keeps heading for a hidden vehicle's last place.
#include "driving/agente.h"

#include <gtest/gtest.h>

#include "engine/nav/recast_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "state/game_state.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::agente_test {
namespace {

class Chase : public ::testing::Test {
 protected:
  void SetUp() override {
    t = std::make_unique<testing::TestEngine>(PRADERA_TEST_FIXTURES "/chasers");
    t->engine().SetDevices({.physics = &physics, .navigation = &navigation});
    t->engine().Boot("persecucion");
    t->Frames(2);
  }
  Engine& e() { return t->engine(); }
  GameObject Bull() { return t->Object("toro"); }
  GameObject Vehicle() { return testing::AnyObject(e(), "tractor_poly"); }
  // What the play button does to a chaser.
  void Release(GameObject chaser) {
    chaser.Get<NavMeshAgent>().SetEnabled(true);
    chaser.Get<Agente>().SetEnabled(true);
  }
  bool Caught() {
    for (auto& ev : t->Events("trigger"))
      if (ev["object"] == "tractor_poly" && ev["other"] == "toro" && ev["phase"] == "enter") return true;
    return false;
  }
  float Distance() { return glm::length(Bull().transform().position() - Vehicle().transform().position()); }

  BulletPhysics physics;
  RecastNavigation navigation;
  std::unique_ptr<testing::TestEngine> t;
};

TEST_F(Chase, TheAimersPointTheChasersAtThePlayer) {
  EXPECT_EQ(state::Agente::destino, Vehicle());
}

TEST_F(Chase, IdleUntilReleasedThenGoesRoundTheWallAndReachesAStillVehicle) {
  Vec3 before = Bull().transform().position();
  t->Frames(120);
  EXPECT_EQ(Bull().transform().position(), before);  // disabled: stands still
  Release(Bull());
  float minX = 0;
  int frames = t->FramesUntil([&] {
    minX = std::max(minX, std::abs(Bull().transform().position().x));
    return Caught();
  }, 60 * 30);
  EXPECT_TRUE(Caught()) << "the bull never reached the vehicle";
  EXPECT_LT(frames, 60 * 20);
  EXPECT_GT(minX, 14) << "went through the wall, not round it";
  EXPECT_TRUE(e().reports().empty());
}

TEST_F(Chase, LosesAVehicleDrivingAwayAtFullSpeed) {
  // Vehicle and bull on a line, the bull 10 behind, the vehicle facing away.
  Vehicle().transform().SetPosition({-30, 1, -90});
  Bull().transform().SetPosition({-30, 0, -100});
  t->Frames(2);
  Release(Bull());
  e().input().controls.insert("forward");
  float closest = 1e9f;
  for (int i = 0; i < 60 * 25; ++i) {
    t->Frames(1);
    closest = std::min(closest, Distance());
  }
  EXPECT_FALSE(Caught());
  EXPECT_GT(closest, 4.0f);
  EXPECT_GT(Distance(), 25.0f);  // and the gap keeps growing
}

TEST_F(Chase, AReAimedTargetIsFollowedFromTheNextFrameAndAHiddenOneStaysTheGoal) {
  Release(Bull());
  t->Frames(2);
  EXPECT_EQ(Bull().Get<NavMeshAgent>().destination(), Vehicle().transform().position());
  GameObject other = t->Object("Vaca");
  state::Agente::destino = other;
  t->Frames(1);
  EXPECT_EQ(Bull().Get<NavMeshAgent>().destination(), other.transform().position());
  state::Agente::destino = Vehicle();
  t->Frames(1);
  Vec3 last = Vehicle().transform().position();
  Vehicle().SetActive(false);  // wrecked
  t->Frames(30);
  EXPECT_EQ(Bull().Get<NavMeshAgent>().destination(), last);
  EXPECT_TRUE(e().reports().empty());
}

TEST_F(Chase, WithTheTargetGoneItKeepsTheLastDestination) {
  Release(Bull());
  t->Frames(2);
  Vec3 last = Bull().Get<NavMeshAgent>().destination();
  e().Remove(Vehicle());
  t->Frames(3);
  EXPECT_EQ(Bull().Get<NavMeshAgent>().destination(), last);
  ASSERT_FALSE(e().reports().empty());
  EXPECT_EQ(e().reports().back().component, "Agente");
  t->ExpectReports({"Agente.Update on 'toro'"});
}

TEST_F(Chase, NoPlayerMeansTheAimerWritesNothing) {
  state::Agente::destino = t->Object("Vaca");
  Vehicle().SetActive(false);
  GameObject late = testing::AnyObject(e(), "AimLater");
  late.SetActive(true);  // starts now, with no active "Player"
  t->Frames(1);
  EXPECT_EQ(state::Agente::destino, t->Object("Vaca"));
  ASSERT_EQ(e().reports().size(), 1u);
  EXPECT_EQ(e().reports()[0].component, "ToroSigue");
  t->ExpectReports({"ToroSigue.Start on 'AimLater'"});
}

}  // namespace
}  // namespace pradera::agente_test
