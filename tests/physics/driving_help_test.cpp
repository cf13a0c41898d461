// The driving help steers only while forward alone is held: toward the flower, away from a
// bull ahead (stopping short of it), and any control of the child's own is obeyed at once and
// handed back on release.
#include "engine/physics/driving_help.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_engine.h"

namespace pradera::driving_help_test {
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

// A yellow flower near on the right, a red one further on the left: the help heads for the
// nearest flower of a colour still to pick, at once when a colour completes, for none when the
// rules name none, and not for one the bull stands nearer to.
TEST(DrivingHelpTargets, HeadsForTheNearestFlowerStillWorthPicking) {
  const testing::TempContent content{{
      {"build.json", R"({"scenes": ["campo"]})"},
      {"scenes/campo.json", R"({"objects": [
        {"name": "Coche"},
        {"name": "Amarilla", "tag": "flor1", "position": [8, 0, 10]},
        {"name": "Roja", "tag": "flor2", "position": [-8, 0, 20]},
        {"name": "Toro", "tag": "toro", "position": [0, 0, -60]}
      ]})"}}};
  const struct Case {
    const char* what;
    std::optional<std::vector<std::string>> targets;
    const char* flower;  // null: none
    Vec3 bull{0, 0, -60};
  } cases[] = {
      {"the rules never said", std::nullopt, "Amarilla"},
      {"both colours still to pick", std::vector<std::string>{"flor1", "flor2"}, "Amarilla"},
      {"yellow complete", std::vector<std::string>{"flor2", "flor3"}, "Roja"},
      {"nothing left to pick", std::vector<std::string>{}, nullptr},
      {"the bull by the yellow one", std::nullopt, "Roja", {12, 0, 8}},
      {"the bull by the only one still to pick", std::vector<std::string>{"flor1"}, "Amarilla", {12, 0, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TestEngine t(content.dir());
    t->Boot(0);
    t.Object("Toro").transform().SetPosition(c.bull);
    t.Frames(1);
    DrivingHelp help;
    auto step = [&] { return help.Controls(t.engine(), t.Object("Coche"), kForward, 3, 1.0f / 60); };
    step();  // on its way to the nearest
    if (c.targets) t->SetHelpTargets(*c.targets);
    const DriveControls out = step();
    if (c.flower) {
      EXPECT_EQ(help.flower(), t.Object(c.flower));
      EXPECT_EQ(out.right, c.flower == std::string("Amarilla"));
      EXPECT_EQ(out.left, c.flower == std::string("Roja"));
    } else {
      EXPECT_FALSE(help.flower().IsSet());
      EXPECT_TRUE(out.forward && !out.left && !out.right) << "the child's own forward, unsteered";
    }
  }
}

TEST_F(DrivingHelpTest, WithNoFlowerTheControlsAreTheChilds) {
  t.Object("Flor").SetActive(false);
  const DriveControls out = Step(kForward);
  EXPECT_TRUE(out.forward && !out.left && !out.right);
}

}  // namespace
}  // namespace pradera::driving_help_test
