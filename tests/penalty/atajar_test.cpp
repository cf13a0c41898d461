// The goalkeeper's sweep: its period and its limits along its own x axis, however it is turned
// or scaled, and where a leg begins when the scene gives other starting values.
#include <gtest/gtest.h>

#include <string>

#include "penalty/atajar.h"
#include "support/test_engine.h"

namespace pradera::atajar_test {
namespace {

using testing::TestEngine;

const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/penalty";
constexpr float kDt = 1.0f / 60.0f;

// Position along the keeper's own x axis from where it stood, in world units.
float AlongOwnX(GameObject keeper, Vec3 from) { return glm::dot(keeper.transform().position() - from, keeper.transform().right()); }

TEST(AtajarTest, SweepsTenSecondsLeftThenTenRightAlongItsOwnAxis) {
  TestEngine t(kFixture);
  t->Boot(std::string("keeper"));
  GameObject keeper = t.Object("Arquero");  // turned to face -z, scaled 3
  const Vec3 start = keeper.transform().position();
  Atajar& a = keeper.Get<Atajar>();
  const float frameMove = a.moveSpeed * kDt;

  float farthest = 0;  // along own x; the positions add up float errors of about 1e-3
  const int left = t.FramesUntil(
      [&] {
        farthest = std::min(farthest, AlongOwnX(keeper, start));
        return !a.tope;
      },
      2000, kDt);
  // The leg ends at the first frame that begins past 10 s, and that frame already moves right.
  EXPECT_NEAR(left * kDt, 10.0f + kDt, 1.5f * kDt);
  EXPECT_LE(farthest, -10 * a.moveSpeed + 0.003f);
  EXPECT_GE(farthest, -10 * a.moveSpeed - frameMove - 0.003f);
  EXPECT_NEAR(keeper.transform().position().y, start.y, 1e-5f);
  EXPECT_NEAR(keeper.transform().position().z, start.z, 1e-4f);  // own x is world x when turned about y

  farthest = -1e9f;
  const int right = t.FramesUntil(
      [&] {
        farthest = std::max(farthest, AlongOwnX(keeper, start));
        return a.tope;
      },
      2000, kDt);
  EXPECT_NEAR(right * kDt, 10.0f + kDt, 1.5f * kDt);
  EXPECT_LE(farthest, 2 * frameMove + 0.003f);  // never past its starting place by more than a frame or two
  EXPECT_NEAR(AlongOwnX(keeper, start), 0, 2 * frameMove + 0.003f);
  EXPECT_NEAR((left + right) * kDt, 20.0f, 4 * kDt);  // one whole cycle
}

TEST(AtajarTest, SceneStartingValuesChooseTheFirstLeg) {
  const struct {
    const char* keeper;
    float firstMove;  // along own x in the first frame, in units of moveSpeed x dt
    bool tope;        // after the first frame
    float count;
  } cases[] = {
      {"Derecha", +1, false, -kDt},     // tope false: the first leg goes right
      {"Pasado", +1, false, -kDt},      // count above 10: right from the first frame
      {"PasadoAtras", -1, true, kDt},   // count below -10: left from the first frame
      {"Rapido", -1, true, kDt},        // a quicker keeper moves that much further
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keeper);
    TestEngine t(kFixture);
    t->Boot(std::string("keeper"));
    GameObject keeper = t.Object(c.keeper);
    const Vec3 start = keeper.transform().position();
    t.Frames(1, kDt);
    Atajar& a = keeper.Get<Atajar>();
    EXPECT_EQ(a.tope, c.tope);
    EXPECT_NEAR(a.count, c.count, 1e-6f);
    EXPECT_NEAR(AlongOwnX(keeper, start), c.firstMove * a.moveSpeed * kDt, 1e-5f);
  }
}

TEST(AtajarTest, ALongFrameMovesThatMuchAndAFrozenGameStandsStill) {
  TestEngine t(kFixture);
  t->Boot(std::string("keeper"));
  GameObject keeper = t.Object("Rapido");
  const Vec3 start = keeper.transform().position();
  t.Frames(1, 0.3f);
  EXPECT_NEAR(AlongOwnX(keeper, start), -2 * 0.3f, 1e-5f);
  t->SetTimeScale(0);
  const Vec3 frozen = keeper.transform().position();
  const float count = keeper.Get<Atajar>().count;
  t.Frames(120, kDt);
  EXPECT_EQ(keeper.transform().position(), frozen);
  EXPECT_EQ(keeper.Get<Atajar>().count, count);
}

}  // namespace
}  // namespace pradera::atajar_test
