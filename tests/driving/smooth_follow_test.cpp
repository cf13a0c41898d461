// The follow camera: heading easing the short way round, height easing, the fixed distance
// behind the point, the look at it, a frozen frame, and the two ways the target is found.
#include <gtest/gtest.h>

#include <cmath>

#include "driving/smooth_follow.h"
#include "state/game_state.h"
#include "support/test_engine.h"

namespace pradera::smooth_follow_test {
namespace {

using testing::TestEngine;

const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/driving";

TEST(EaseHeading, TurnsTheShortWayAndClampsTheFactor) {
  struct Case {
    float from, to, t, want;
  } cases[] = {
      {350, 10, 1, 370},    // +20 through 0, not -340
      {10, 350, 1, -10},    // -20 through 0
      {0, 180, 0.5f, 90},   // exactly 180: towards increasing yaw
      {90, 270, 1, 270},
      {0, 90, 2.5f, 90},    // a long frame snaps
      {0, 90, -1, 0},       // a negative factor does nothing
      {40, 40, 0.3f, 40},
  };
  for (const Case& c : cases) EXPECT_NEAR(EaseHeading(c.from, c.to, c.t), c.want, 1e-3f) << c.from << " -> " << c.to;
}

class FollowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state::ResetGameState();
    t.engine().Boot(std::string("follow"));
  }
  Transform Cam() { return t.Object("Main Camera").transform(); }
  TestEngine t{kFixture};
};

TEST_F(FollowTest, SettlesBehindAndAboveThePointLookingAtIt) {
  // Cam_Target (tag "target") and SmoothFollow (name "target") both start; the later one wins.
  t.Frames(1);
  GameObject followed = state::SmoothFollow::target;
  ASSERT_TRUE(followed.IsSet());
  followed.transform().SetEulerAngles(Vec3(0, 90, 0));
  t.Frames(300);
  Vec3 at = followed.transform().position();
  Vec3 cam = Cam().position();
  EXPECT_NEAR(cam.x, at.x - 10, 0.01f);
  EXPECT_NEAR(cam.z, at.z, 0.01f);
  EXPECT_NEAR(cam.y, at.y + 5, 0.01f);
  Vec3 toPoint = glm::normalize(at - cam);
  EXPECT_GT(glm::dot(Cam().forward(), toPoint), 0.9999f);
  EXPECT_TRUE(t->reports().empty());
}

TEST_F(FollowTest, FrozenTimeKeepsHeadingAndHeightButStaysBehind) {
  t.Frames(30);
  GameObject followed = state::SmoothFollow::target;
  const float heading = Cam().eulerAngles().y, height = Cam().position().y;
  t->SetTimeScale(0);
  followed.transform().SetPosition(followed.transform().position() + Vec3(7, 3, 2));
  followed.transform().SetEulerAngles(Vec3(0, 120, 0));
  t.Frames(10);
  EXPECT_NEAR(Cam().eulerAngles().y, heading, 0.01f);
  EXPECT_NEAR(Cam().position().y, height, 0.01f);
  Vec3 at = followed.transform().position(), cam = Cam().position();
  EXPECT_NEAR(std::hypot(at.x - cam.x, at.z - cam.z), 10, 0.01f);
  t->SetTimeScale(1);
}

TEST_F(FollowTest, AnUnsetOrRemovedTargetLeavesTheCameraStill) {
  t.Frames(5);
  t->Remove(state::SmoothFollow::target);
  t.Frames(1);
  Vec3 before = Cam().position();
  t.Frames(20);
  EXPECT_EQ(Cam().position(), before);
  EXPECT_FALSE(state::SmoothFollow::target.IsSet());
}

}  // namespace
}  // namespace pradera::smooth_follow_test
