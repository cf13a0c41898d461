// The stuck-vehicle recovery on a small fixture with real physics: a vehicle on its roof, a
// short hop, a vehicle pushing a wall, the R key, a paused game, and the missing marker and
// body; and the stuck test's limits on hand-set wheel readings.
#include "driving/restart_when_stuck.h"

#include <gtest/gtest.h>

#include "engine/nav/recast_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "platform/physics.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::restart_when_stuck_test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class StuckVehicle : public ::testing::Test {
 protected:
  void Open(bool withPhysics = true) {
    t = std::make_unique<testing::TestEngine>(PRADERA_TEST_FIXTURES "/chasers");
    if (withPhysics) t->engine().SetDevices({.physics = &physics});
    t->engine().Boot("stuck");
    t->Frames(30);  // settle on the springs
  }
  Engine& e() { return t->engine(); }
  GameObject Car() { return t->Object("Car"); }
  RestartWhenStuck& Recovery() { return Car().Get<RestartWhenStuck>(); }
  bool AtStart() {
    Vec3 p = Car().transform().position();
    return glm::length(p - Vec3(20, 1, 0)) < 0.5f;
  }
  void PutOnRoof() {
    Car().transform().SetPosition({0, 1.2f, 0});
    Car().transform().SetEulerAngles({0, 0, 180});
  }
  // Seconds of play until the car is back at its start, or -1.
  float SecondsUntilReset(float limit) {
    int frames = t->FramesUntil([&] { return AtStart(); }, static_cast<int>(limit / kDt));
    return AtStart() ? frames * kDt : -1;
  }

  BulletPhysics physics;
  std::unique_ptr<testing::TestEngine> t;
};

TEST_F(StuckVehicle, OnItsRoofItIsPutBackOnTheMarkerAfterFiveSeconds) {
  Open();
  PutOnRoof();
  float after = SecondsUntilReset(8);
  EXPECT_GT(after, 5.0f);
  EXPECT_LT(after, 5.2f);
  EXPECT_GT(Car().transform().up().y, 0.99f);  // the marker's orientation: upright, facing +x
  EXPECT_GT(Car().transform().forward().x, 0.99f);
  EXPECT_LT(glm::length(Car().Get<Rigidbody>().velocity()), 0.5f);
  EXPECT_FLOAT_EQ(Recovery().stuckTime(), 0);
  t->Frames(60);
  EXPECT_TRUE(Recovery().IsAnyWheelGrounded());  // lands on its wheels and stays
  EXPECT_TRUE(AtStart());
  EXPECT_TRUE(e().reports().empty());
}

TEST_F(StuckVehicle, AShortHopIsNotResetButALongFallIs) {
  Open();
  Car().transform().SetPosition({0, 5, 0});  // about a second in the air
  EXPECT_EQ(SecondsUntilReset(7), -1);
  Car().transform().SetPosition({0, 200, 0});  // falls for longer than the limit
  float after = SecondsUntilReset(7);
  EXPECT_GT(after, 5.0f);
  EXPECT_LT(after, 5.2f);
}

// Pushing a wall the wheels spin and the body stands still. (The body jitters against the wall
// now and then above a tenth of a unit per second, which starts the timer again: the whole
// reset is shown on hand-set readings below.)
TEST_F(StuckVehicle, WheelsSpinningAgainstAWallCountAsStuck) {
  Open();
  e().input().controls.insert("forward");
  t->Frames(90);  // the throttle builds up
  int stuck = 0;
  for (int i = 0; i < 180; ++i) {
    t->Frames(1);
    stuck += Recovery().IsCarStuck();
  }
  EXPECT_GT(stuck, 150);
  EXPECT_FALSE(AtStart());
}

// The shipped tractor driven into the north hedge and held there on "forward": its tyres grip
// well enough to take the whole drive, yet they creep, so after five seconds pinned it is put
// back on the spawn point (it used to stay at the hedge for good).
TEST(StuckTractor, PinnedAgainstTheHedgeItIsPutBackOnTheSpawnPoint) {
  BulletPhysics physics;
  testing::TestEngine t(testing::ShippedContent());
  t->SetDevices({.physics = &physics});
  t->Boot("driving");
  t.Frames(2);
  testing::AnyObject(t.engine(), "controles").SetActive(true);  // the pedals, as a play action shows them
  GameObject tractor = t.Object("tractor_poly");
  const Vec3 spawn = t.Object("spawn").transform().position();
  tractor.transform().SetPosition({250, 4.2f, 488});
  t.Frames(30);
  t->input().controls.insert("forward");
  int pinned = t.FramesUntil([&] { return tractor.transform().position().z > 495 && glm::length(tractor.Get<Rigidbody>().velocity()) < 0.1f; },
                             60 * 5);
  ASSERT_LT(pinned, 60 * 5) << "never reached the hedge";
  int reset = t.FramesUntil([&] { return glm::length(tractor.transform().position() - spawn) < 1; }, 60 * 8);
  EXPECT_GT(reset, 60 * 5) << "reset before five seconds pinned";
  EXPECT_LT(reset, 60 * 7) << "still at the hedge";
}

TEST_F(StuckVehicle, TheRKeyResetsAtOnceAlsoWhilePausedWhenTheTimerStandsStill) {
  Open();
  PutOnRoof();
  t->Frames(60);
  e().SetTimeScale(0);
  t->Frames(600);  // ten seconds paused on its roof: no reset
  EXPECT_FALSE(AtStart());
  EXPECT_NEAR(Recovery().stuckTime(), 1.0f, 0.05f);
  e().input().Press(Key::R);
  t->Frames(1);
  e().input().Release(Key::R);
  EXPECT_TRUE(AtStart());
  EXPECT_FLOAT_EQ(Recovery().stuckTime(), 0);
  e().SetTimeScale(1);
}

TEST_F(StuckVehicle, AResetFromOutsideLeavesTheTimerAsItWas) {
  Open();
  PutOnRoof();
  t->Frames(120);
  float before = Recovery().stuckTime();
  EXPECT_GT(before, 1.9f);
  // The football game calls it by name, as the component is out of its reach.
  Recovery().classInfo().methods.at("ResetCar")(Recovery());
  EXPECT_TRUE(AtStart());
  EXPECT_FLOAT_EQ(Recovery().stuckTime(), before);
}

TEST_F(StuckVehicle, WithoutAMarkerItRetriesEveryFrameAndMovesNothing) {
  Open();
  GameObject unmarked = testing::AnyObject(e(), "Unmarked");
  unmarked.SetActive(true);  // no wheels: never grounded
  t->ExpectReports({"RestartWhenStuck.Update on 'Unmarked'"});
  Vec3 at = unmarked.transform().position();
  t->Frames(5 * 60 + 10);
  EXPECT_GT(unmarked.Get<RestartWhenStuck>().stuckTime(), 5.0f);  // not cleared
  std::size_t reports = e().reports().size();
  EXPECT_GE(reports, 5u);
  t->Frames(10);
  EXPECT_EQ(e().reports().size(), reports + 10);  // one try a frame
  EXPECT_EQ(e().reports().back().object, "Unmarked");
  EXPECT_NEAR(unmarked.transform().position().x, at.x, 0.01f);
  EXPECT_NEAR(unmarked.transform().position().z, at.z, 0.01f);
}

TEST_F(StuckVehicle, WithoutABodyItIsMovedAndTurnedAndTheVelocityStepStops) {
  Open();
  GameObject bodiless = testing::AnyObject(e(), "Bodiless");
  bodiless.SetActive(true);
  t->ExpectReports({"RestartWhenStuck.Update on 'Bodiless'"});
  t->Frames(70);  // its limit is 1 s
  EXPECT_NEAR(glm::length(bodiless.transform().position() - Vec3(20, 1, 0)), 0, 0.01f);
  EXPECT_GT(bodiless.transform().forward().x, 0.99f);
  ASSERT_FALSE(e().reports().empty());
  EXPECT_EQ(e().reports().back().object, "Bodiless");
}

// The limits of the stuck test, on wheel readings set by hand (no physics device).
TEST_F(StuckVehicle, StuckMeansMoreThanTenRpmOnAverageAndSlowerThanATenthOfAUnit) {
  Open(false);
  struct Case {
    float rpm[4];
    Vec3 velocity;
    bool stuck;
  } cases[] = {
      {{40, 0, 0, 0}, {0, 0, 0}, false},      // exactly 10 on average
      {{41, 0, 0, 0}, {0, 0, 0}, true},
      {{-20, -20, 20, 20}, {0, 0, 0}, true},  // either way round
      {{20, 20, 20, 20}, {0.1f, 0, 0}, false},  // squared speed exactly 0.01
      {{20, 20, 20, 20}, {0.09f, 0, 0.04f}, true},
      {{5, 5, 5, 5}, {0, 0, 0}, false},
  };
  const char* wheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) t->Object(wheels[i]).Get<WheelCollider>().rpm_ = c.rpm[i];
    Car().Get<Rigidbody>().velocity_ = c.velocity;
    EXPECT_EQ(Recovery().IsCarStuck(), c.stuck) << c.rpm[0] << " " << c.velocity.x;
  }
}

TEST_F(StuckVehicle, StuckWithoutABreakForLongerThanTheLimitResets) {
  Open(false);
  auto set = [&](float rpm) {
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
      t->Object(w).Get<WheelCollider>().grounded_ = true;
      t->Object(w).Get<WheelCollider>().rpm_ = rpm;
    }
  };
  set(0);
  t->Frames(1);
  EXPECT_FLOAT_EQ(Recovery().stuckTime(), 0);  // on its wheels and not spinning: no count
  set(300);
  t->Frames(299);  // 4.98 s
  EXPECT_FALSE(AtStart());
  t->Frames(2);
  EXPECT_TRUE(AtStart());
  EXPECT_LT(Recovery().stuckTime(), 0.02f);  // counting again from the reset
}

}  // namespace
}  // namespace pradera::restart_when_stuck_test
