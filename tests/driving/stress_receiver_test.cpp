// Camera shake: the noise it rides on, the inducer's doses by distance, trauma decay, and the
// offsets that add to the object's own motion and leave nothing behind.
#include <gtest/gtest.h>

#include <cmath>

#include "driving/stress_receiver.h"
#include "platform/game.h"
#include "platform/rendering.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::stress_receiver_test {
namespace {

using testing::AnyObject;
using testing::TestEngine;

const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/effects";
// Sixty frames make one second, and the frame counts in these tests rest on that.
constexpr float kDt = 1.0f / 60.0f;

// Moves and turns its object on scaled time, as a follow camera's holder would.
class Mover : public Component {
 public:
  static void Describe(Schema<Mover>&) {}
  void Update() override {
    // Both steps scale with game().deltaTime(), so at time scale zero the object stands still. At
    // scale one, a frame of kDt moves it 0.01 along x and 0.005 along z and turns it a third of a
    // degree.
    transform().Translate(Vec3(0.6f, 0, 0.3f) * game().deltaTime(), Space::World);
    transform().Rotate(Vec3(0, 20 * game().deltaTime(), 0));
  }
};

void RegisterMover(ClassRegistry& r) { r.Add<Mover>("Mover"); }

TEST(GradientNoiseTest, StaysInRangeAndMovesSmoothlyAlongTheShakeAxes) {
  // The shake reads six lines at whole first coordinates, 25 units a second along the second.
  for (int axis = 0; axis < 6; ++axis) {
    // lo and hi start at the opposite ends of the range, so the first samples replace both.
    float lo = 1, hi = 0, steepest = 0;
    float last = mathf::PerlinNoise(static_cast<float>(axis), 0);
    const float h = 0.001f;
    // 200000 steps of 0.001 cover 200 units, which is eight seconds of shake at 25 units a second.
    for (int i = 1; i < 200000; ++i) {
      const float v = mathf::PerlinNoise(static_cast<float>(axis), i * h);
      ASSERT_GE(v, 0.0f);
      ASSERT_LE(v, 1.0f);
      lo = std::min(lo, v), hi = std::max(hi, v);
      // A slope limit of 2 allows neighbouring samples to differ by 0.002. A jump of only 0.01
      // would already count as a slope of 10.
      steepest = std::max(steepest, std::abs(v - last) / h);
      last = v;
    }
    EXPECT_GT(hi - lo, 0.4f) << "axis " << axis << " hardly moves";
    // No jumps, also across the cell borders at whole numbers: the slope stays bounded.
    EXPECT_LT(steepest, 2.0f) << "axis " << axis;
  }
  // In both directions of the plane, and continuous where cells meet.
  for (float x = -3.0f; x < 3.0f; x += 0.25f)
    for (float y = -3.0f; y < 3.0f; y += 0.25f) {
      // Quarter steps are exact in a float, so the grid lands on the whole numbers themselves and
      // e looks just past them on either side. A tolerance of ten times e lets ordinary slopes
      // through and catches only a break.
      const float e = 1e-4f, v = mathf::PerlinNoise(x, y);
      EXPECT_NEAR(mathf::PerlinNoise(x + e, y), v, 1e-3f);
      EXPECT_NEAR(mathf::PerlinNoise(x, y + e), v, 1e-3f);
      EXPECT_NEAR(mathf::PerlinNoise(x - e, y - e), v, 1e-3f);
    }
}

class ShakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t->Boot(std::string("shake"));
    t.Frames(1, kDt);
  }
  StressReceiver& Receiver(const char* name) { return AnyObject(t.engine(), name).Get<StressReceiver>(); }
  TestEngine t{kFixture, RegisterMover};
};

TEST_F(ShakeTest, InducerWaitsItsDelayThenDosesByDistanceAndPlaysItsParticles) {
  t.FramesUntil([&] { return Receiver("Receptor").trauma() > 0; }, 200, kDt);
  EXPECT_NEAR(t->time(), 1.0f, 1.5f * kDt);
  // An exact match is possible because FramesUntil stops in the very frame of the dose. One more
  // frame would already have taken a sixtieth off.
  EXPECT_FLOAT_EQ(Receiver("Receptor").trauma(), 0.6f);
  EXPECT_FLOAT_EQ(Receiver("Medio").trauma(), 0.45f);  // three quarters at half the range
  EXPECT_FLOAT_EQ(Receiver("Borde").trauma(), 0.0f);
  EXPECT_FLOAT_EQ(Receiver("Fuera").trauma(), 0.0f);
  EXPECT_FLOAT_EQ(Receiver("Oculto").trauma(), 0.0f) << "hidden objects are not swept";
  EXPECT_EQ(AnyObject(t.engine(), "Fuente").Get<ParticleSystem>().plays(), 1);
  EXPECT_EQ(AnyObject(t.engine(), "Humo").Get<ParticleSystem>().plays(), 1);
  EXPECT_EQ(AnyObject(t.engine(), "Apagado").Get<ParticleSystem>().plays(), 0);
  // It fires once.
  t.Frames(200, kDt);
  EXPECT_EQ(AnyObject(t.engine(), "Fuente").Get<ParticleSystem>().plays(), 1);
  EXPECT_FLOAT_EQ(Receiver("Receptor").trauma(), 0.0f);
}

TEST_F(ShakeTest, StressIsClampedAndANegativeDoseCalms) {
  StressReceiver& r = Receiver("Lineal");
  r.InduceStress(0.7f);
  // The sum of 1.4 is cut to 1 as it is stored, not when it is read. That is why the dose of -0.25
  // below gives 0.75 and not 1. No frame runs between the calls, so decay plays no part.
  r.InduceStress(0.7f);
  EXPECT_FLOAT_EQ(r.trauma(), 1.0f);
  r.InduceStress(-0.25f);
  EXPECT_FLOAT_EQ(r.trauma(), 0.75f);
  r.InduceStress(-5);
  EXPECT_FLOAT_EQ(r.trauma(), 0.0f);
}

TEST_F(ShakeTest, TraumaFallsByTheFrameTimeAndAFullDoseLastsOneSecond) {
  StressReceiver& r = Receiver("Lineal");
  r.InduceStress(1);
  t.Frames(30, kDt);
  EXPECT_NEAR(r.trauma(), 0.5f, 1e-4f);
  // After 59 frames about a sixtieth is left. The two frames that follow, instead of one, leave
  // room for rounding, and the exact zero shows that the trauma stops there and does not go
  // negative.
  t.Frames(29, kDt);
  EXPECT_GT(r.trauma(), 0.0f);
  t.Frames(2, kDt);
  EXPECT_EQ(r.trauma(), 0.0f);
}

TEST_F(ShakeTest, ShakeAddsToTheObjectsOwnMotionAndLeavesNoOffsetOnceOver) {
  // The twin makes the same motion without the shake, so the difference between the two positions
  // is the shake offset alone.
  GameObject shaken = AnyObject(t.engine(), "Soporte"), twin = AnyObject(t.engine(), "Gemelo");
  Receiver("Soporte").InduceStress(0.8f);
  float widest = 0;
  for (int i = 0; i < 40; ++i) {
    t.Frames(1, kDt);
    const Vec3 off = shaken.transform().position() - twin.transform().position();
    widest = std::max(widest, glm::length(off));
    // An axis reaches 0.75 at full trauma, so 0.8 limits it to 0.6. The starting trauma is used
    // throughout, which is generous, since it falls with each frame.
    ASSERT_LE(std::abs(off.x), 0.75f * 0.8f + 1e-4f);
    ASSERT_LE(std::abs(off.y), 0.75f * 0.8f + 1e-4f);
  }
  EXPECT_GT(widest, 0.01f) << "it never shook";
  // 0.8 runs out after 48 frames; the next frame takes the last offset out.
  t.Frames(9, kDt);
  t.Frames(1, kDt);
  EXPECT_EQ(Receiver("Soporte").trauma(), 0.0f);
  t.Frames(1, kDt);
  for (int i = 0; i < 30; ++i) {
    EXPECT_LT(glm::length(shaken.transform().position() - twin.transform().position()), 1e-4f);
    // A quaternion and its negative are the same turn, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(shaken.transform().rotation(), twin.transform().rotation())), 1.0f, 1e-6f);
    t.Frames(1, kDt);
  }
}

TEST_F(ShakeTest, ExponentTwoShakesAQuarterAsHardAtHalfTrauma) {
  GameObject sq = AnyObject(t.engine(), "Cuadrado"), lin = AnyObject(t.engine(), "Lineal");
  const Vec3 start = sq.transform().position();
  Receiver("Cuadrado").InduceStress(0.5f);
  Receiver("Lineal").InduceStress(0.5f);
  t.Frames(1, kDt);
  // Noise from 0 to 1 is spread over -1 to 1. A sample of 0.75 gives n = 0.5, so the squared
  // object moves 0.09375 and the linear one 0.1875. The factors 0.25 and 0.5 use the trauma as it
  // was before this frame's decay.
  const float n = 2 * mathf::PerlinNoise(0, t->time() * 25) - 1;
  EXPECT_NEAR(sq.transform().position().x - start.x, 0.25f * 0.75f * n, 1e-5f);
  // start.x was read from the other object, so the fixture has to keep both at the same x.
  EXPECT_NEAR(lin.transform().position().x - start.x, 0.5f * 0.75f * n, 1e-5f);
}

TEST_F(ShakeTest, AtTimeScaleZeroTheViewHoldsItsOffsetAndTheTraumaStays) {
  GameObject shaken = AnyObject(t.engine(), "Soporte");
  Receiver("Soporte").InduceStress(1);
  t.Frames(5, kDt);
  t->SetTimeScale(0);
  // One frame runs with time stopped before the pose is read, so the comparison starts from a
  // frozen frame.
  t.Frames(1, kDt);
  const Vec3 held = shaken.transform().position();
  const Quat heldTurn = shaken.transform().rotation();
  const float trauma = Receiver("Soporte").trauma();
  t.Frames(60, kDt);
  EXPECT_LT(glm::length(shaken.transform().position() - held), 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(shaken.transform().rotation(), heldTurn)), 1.0f, 1e-6f);
  EXPECT_EQ(Receiver("Soporte").trauma(), trauma);
  // Without this the test could pass on a shake that had already run out. About 0.9 should be
  // left.
  EXPECT_GT(trauma, 0.0f);
}

TEST(ShakeDoubleTest, TwoSourcesAtOnceCapTheTraumaAtOneAndARangeOfZeroReachesItsOwnSpot) {
  TestEngine t(kFixture);
  t->Boot(std::string("shake_double"));
  t.FramesUntil([&] { return t.Object("Camara").Get<StressReceiver>().trauma() > 0; }, 100, kDt);
  EXPECT_FLOAT_EQ(t.Object("Camara").Get<StressReceiver>().trauma(), 1.0f);
  // With a range of zero, distance over range would be 0/0 on the spot itself, yet the full dose
  // has to arrive.
  EXPECT_FLOAT_EQ(t.Object("Junto").Get<StressReceiver>().trauma(), 0.6f);
  EXPECT_TRUE(t->reports().empty());
}

}  // namespace
}  // namespace pradera::stress_receiver_test
