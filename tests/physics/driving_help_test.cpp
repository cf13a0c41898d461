// The driving help steers only while forward alone is held: toward the flower, away from a
// bull ahead (stopping short of it), and any control of the child's own is obeyed at once and
// handed back on release.
#include "engine/physics/driving_help.h"

#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace pradera {
namespace {

using physics::DriveControls;

constexpr DriveControls kForward{.forward = true};

class DrivingHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t->Boot(0);
    t.Frames(1);
  }
  DriveControls Step(DriveControls held, float speed = 3) {
    return help.Controls(t.engine(), t.Object("Coche"), held, speed, 1.0f / 60);
  }

  testing::TestEngine t{PRADERA_TEST_FIXTURES "/help"};
  DrivingHelp help;
};

TEST_F(DrivingHelpTest, TheChildsOwnControlsWinAtOnceAndTheHelpComesBack) {
  const DriveControls helped = Step(kForward);
  EXPECT_TRUE(helped.forward && helped.right && !helped.left) << "forward alone: toward the flower on the right";
  const struct {
    const char* what;
    DriveControls held;
  } own[] = {
      {"steering left", {.left = true, .forward = true}},
      {"steering right", {.right = true, .forward = true}},
      {"left alone", {.left = true}},
      {"back", {.back = true}},
      {"forward and back", {.forward = true, .back = true}},
      {"nothing", {}},
  };
  for (const auto& c : own) {
    const DriveControls out = Step(c.held);
    EXPECT_TRUE(out.left == c.held.left && out.right == c.held.right && out.forward == c.held.forward && out.back == c.held.back)
        << c.what;
    const DriveControls again = Step(kForward);
    EXPECT_TRUE(again.forward && again.right) << "after " << c.what << ", the help steers again";
  }
  EXPECT_EQ(help.flower(), t.Object("Flor"));
}

TEST_F(DrivingHelpTest, TurnsAwayFromABullAheadAndStopsShortOfIt) {
  t.Object("Toro").transform().SetPosition(Vec3(1, 0, 7));  // ahead, a little to the right
  DriveControls out = Step(kForward);
  EXPECT_TRUE(out.left && !out.right && !out.forward) << "away from the bull's side, easing off for the sharp turn";
  out = Step(kForward, 1);
  EXPECT_TRUE(out.left && out.forward) << "slow and still some way off: on round it";
  t.Object("Toro").transform().SetPosition(Vec3(-1, 0, 3));
  out = Step(kForward);
  EXPECT_TRUE(out.right && !out.forward) << "close ahead on the left: turn right and ease off";
  t.Object("Toro").transform().SetPosition(Vec3(0, 0, -3));
  out = Step(kForward);
  EXPECT_TRUE(out.forward && out.right) << "a bull behind is no reason to stop";
}

TEST_F(DrivingHelpTest, WithNoFlowerTheControlsAreTheChilds) {
  t.Object("Flor").SetActive(false);
  const DriveControls out = Step(kForward);
  EXPECT_TRUE(out.forward && !out.left && !out.right);
}

}  // namespace
}  // namespace pradera
