// The counting rules of the turning background: one step per frame, limits tested before the
// step (so ±51), both buttons held, the release of one, and the frame time's part in the angle.
#include <gtest/gtest.h>

#include <string>

#include "components/boton_rotar_fondo.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace pradera::boton_rotar_fondo_test {
namespace {

using testing::TestEngine;

const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/small";
constexpr float kDt = 1.0f / 60.0f;

class RotarFondoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t->Boot(std::string("rotar"));
    t.Frames(1);
  }
  Boton_rotar_fondo& fondo() { return t.Object("Fondo").Get<Boton_rotar_fondo>(); }
  Button& button(const char* name) { return t.Object(name).Get<Button>(); }
  // The cylinder's turn about its y axis, in -180..180.
  float Angle() {
    float y = t.Object("Cilindro").transform().localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }

  TestEngine t{kFixture};
};

TEST_F(RotarFondoTest, HoldingAButtonRunsUpToFiftyOne) {
  const struct {
    const char* button;
    int frames;
    int rota;
  } cases[] = {{"Izq", 1, -1}, {"Izq", 50, -50}, {"Izq", 51, -51}, {"Izq", 80, -51},
               {"Der", 1, 1},   {"Der", 51, 51},  {"Der", 80, 51}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.frames));
    fondo().rota = 0;
    button(c.button).Press();
    t.Frames(c.frames, kDt);
    EXPECT_EQ(fondo().rota, c.rota);
    button(c.button).Release();
  }
}

TEST_F(RotarFondoTest, LeftTurnsTheCylinderThePositiveWay) {
  button("Izq").Press();
  t.Frames(60, kDt);
  // Speeds 1..51, then 51 for nine more frames: (1326 + 459) degrees per second, for 1/60 s each.
  EXPECT_NEAR(Angle(), 1785.0f / 60.0f, 0.01f);
}

TEST_F(RotarFondoTest, LettingGoDiesDownOverFiftyOneFrames) {
  button("Der").Press();
  t.Frames(60, kDt);
  button("Der").Release();
  EXPECT_FALSE(fondo().girarDer);
  const float atRelease = Angle();
  t.Frames(50, kDt);
  EXPECT_EQ(fondo().rota, 1);
  t.Frames(1, kDt);
  EXPECT_EQ(fondo().rota, 0);
  // The speed steps down before each turn: 50, 49, ... 0 degrees per second.
  EXPECT_NEAR(Angle() - atRelease, -1275.0f / 60.0f, 0.01f);
  const float atRest = Angle();
  t.Frames(10, kDt);
  EXPECT_EQ(Angle(), atRest);
}

TEST_F(RotarFondoTest, RightAfterLeftClimbsThroughZero) {
  fondo().rota = -30;
  fondo().GirarDer();
  t.Frames(30, kDt);
  EXPECT_EQ(fondo().rota, 0);
  t.Frames(60, kDt);
  EXPECT_EQ(fondo().rota, 51);
}

TEST_F(RotarFondoTest, BothHeldCancelAndTurnTwice) {
  fondo().rota = 20;
  button("Izq").Press();
  button("Der").Press();
  t.Frames(10, kDt);
  EXPECT_EQ(fondo().rota, 20);
  // Each frame turns once at 19 and once at 20.
  EXPECT_NEAR(Angle(), -10 * 39.0f / 60.0f, 0.01f);
}

TEST_F(RotarFondoTest, ReleasingOneButtonStopsBoth) {
  button("Izq").Press();
  button("Der").Press();
  button("Izq").Release();  // DejarDeGirar clears both flags
  EXPECT_FALSE(fondo().girarIzq);
  EXPECT_FALSE(fondo().girarDer);
  fondo().rota = 5;
  t.Frames(5, kDt);
  EXPECT_EQ(fondo().rota, 0);  // dying down, though the right button is still down
}

TEST_F(RotarFondoTest, FramesCountWhileFrozenButNothingTurns) {
  t->SetTimeScale(0);
  button("Izq").Press();
  t.Frames(20, kDt);
  EXPECT_EQ(fondo().rota, -20);
  EXPECT_EQ(Angle(), 0.0f);
}

TEST(RotarFondoMissing, SpeedChangesBeforeTheMissingCylinderStopsTheFrame) {
  TestEngine t(kFixture);
  t->Boot(std::string("rotar_sin_cilindro"));
  t.Frames(1);
  t.Object("Fondo").Get<Boton_rotar_fondo>().GirarIzq();
  t.Frames(3);
  EXPECT_EQ(t.Object("Fondo").Get<Boton_rotar_fondo>().rota, -3);
  EXPECT_EQ(t->reports().size(), 3u);
  t.ExpectReports({"Boton_rotar_fondo.Update on 'Fondo'"});
}

}  // namespace
}  // namespace pradera::boton_rotar_fondo_test
