// Look-ups, transforms and the maths helpers the components lean on.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/epsilon.hpp>

#include "platform/game.h"
#include "platform/physics.h"
#include "support/test_engine.h"

namespace pradera::objects_test {
namespace {

bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

class ObjectsTest : public ::testing::Test {
 protected:
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                {"scenes/s.json", R"({"objects": [
      {"name": "Flower", "tag": "flor1"},
      {"name": "Parent", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "children": [{"name": "Kid", "position": [0, 0, 1], "tag": "flor1"}]},
      {"name": "Off", "active": false, "tag": "flor1", "children": [{"name": "Flower"}]},
      {"name": "Flower", "tag": "flor2"}]})"}}};
  testing::TestEngine t{content.dir()};
  void SetUp() override { t->Boot(0); }
};

TEST_F(ObjectsTest, LookUpsFindActiveObjectsInCreationOrder) {
  EXPECT_EQ(t->Find("Flower").tag(), "flor1") << "the first of two names";
  auto all = t->FindAllWithTag("flor1");
  ASSERT_EQ(all.size(), 2u) << "the hidden one and the child of a hidden one are left out";
  EXPECT_EQ(all[0].name(), "Flower");
  EXPECT_EQ(all[1].name(), "Kid");
  EXPECT_EQ(t->FindWithTag("flor2").name(), "Flower");
  EXPECT_FALSE(t->FindWithTag("gasoil").IsSet());
  t->Find("Flower").SetActive(false);
  EXPECT_EQ(t->FindWithTag("flor1").name(), "Kid");
}

TEST_F(ObjectsTest, WorldAndLocalPlacementFollowTheParent) {
  Transform kid = t.Object("Kid").transform();
  EXPECT_TRUE(Near(kid.position(), Vec3(12, 0, 0))) << "scaled 2 and turned 90 degrees";
  EXPECT_TRUE(Near(kid.forward(), Vec3(1, 0, 0)));
  kid.SetPosition(Vec3(10, 4, 0));
  EXPECT_TRUE(Near(kid.localPosition(), Vec3(0, 2, 0)));
  kid.Translate(Vec3(0, 0, 1));  // own axes: forward is world +x
  EXPECT_TRUE(Near(kid.position(), Vec3(11, 4, 0)));
  kid.LookAt(Vec3(11, 4, -5));
  EXPECT_TRUE(Near(kid.forward(), Vec3(0, 0, -1)));
  EXPECT_TRUE(Near(kid.up(), Vec3(0, 1, 0)));
}

// A component's class remembers what it is a kind of: asked again, and across classes that share
// a base, every answer stays the cast's.
TEST(ComponentKinds, EveryComponentIsWhatItsCastSaysAskedOnceOrTwice) {
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                {"scenes/s.json", R"({"objects": [
      {"name": "Crate", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
      {"name": "Ball", "components": [{"type": "SphereCollider"}, {"type": "BoxCollider"}]}]})"}}};
  testing::TestEngine t(content.dir());
  t->Boot(0);
  for (int round = 0; round < 2; ++round)
    for (const char* name : {"Crate", "Ball"})
      for (auto& c : t.Object(name).data().components) {
        SCOPED_TRACE(std::string(name) + " " + c->className());
        EXPECT_EQ(c->As<Collider>(), dynamic_cast<Collider*>(c.get()));
        EXPECT_EQ(c->As<BoxCollider>(), dynamic_cast<BoxCollider*>(c.get()));
        EXPECT_EQ(c->As<SphereCollider>(), dynamic_cast<SphereCollider*>(c.get()));
        EXPECT_EQ(c->As<Rigidbody>(), dynamic_cast<Rigidbody*>(c.get()));
      }
  EXPECT_EQ(t.Object("Ball").TryGet<Collider>(), dynamic_cast<Collider*>(t.Object("Ball").data().components[0].get()))
      << "the first that is one";
}

TEST(MathsTest, EulerAnglesRoundTripInDegrees) {
  for (Vec3 e : {Vec3(0, 0, 0), Vec3(30, 45, 60), Vec3(350, 10, 200), Vec3(0, 270, 0), Vec3(80, 0, 0)}) {
    Vec3 back = QuatToEuler(EulerToQuat(e));
    Quat a = EulerToQuat(e), b = EulerToQuat(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
  EXPECT_TRUE(Near(EulerToQuat(Vec3(0, 90, 0)) * Vec3(0, 0, 1), Vec3(1, 0, 0)));
  EXPECT_TRUE(Near(EulerToQuat(Vec3(90, 0, 0)) * Vec3(0, 0, 1), Vec3(0, -1, 0)));
}

TEST(MathsTest, InterpolationTakesTheShortWayAndClamps) {
  EXPECT_FLOAT_EQ(mathf::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(mathf::Lerp(0, 10, 2), 10);
  Vec3 half = mathf::Slerp(Vec3(1, 0, 0), Vec3(0, 0, 1), 0.5f);
  EXPECT_TRUE(Near(half, glm::normalize(Vec3(1, 0, 1))));
}

TEST(MathsTest, PerlinNoiseStaysWithinZeroAndOneAndVaries) {
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    float v = mathf::PerlinNoise(i * 0.37f, i * 0.11f + 5);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_GT(hi - lo, 0.5f);
}

// Random colours a child sees stay bright whatever the draws: saturation 0.6 to 0.8, value 0.9 to
// 1, every hue reachable; a fixed colour pulled into that range keeps its hue.
TEST(MathsTest, BrightColoursAreNeverDarkOrGrey) {
  auto hsv = [](Color c, float& s, float& v) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    v = hi;
    s = hi > 0 ? (hi - lo) / hi : 0;
  };
  for (float h : {0.0f, 0.17f, 0.33f, 0.5f, 0.66f, 0.83f, 0.999f})
    for (float d : {0.0f, 0.5f, 1.0f}) {
      SCOPED_TRACE(::testing::Message() << "hue " << h << " draw " << d);
      float s = 0, v = 0;
      hsv(mathf::BrightColor(h, d, d), s, v);
      EXPECT_GE(s, 0.6f - 1e-5f);
      EXPECT_LE(s, 0.8f + 1e-5f);
      EXPECT_GE(v, 0.9f - 1e-5f);
      EXPECT_LE(v, 1.0f + 1e-5f);
    }
  const Color red = mathf::BrightColor(0, 1, 1);  // hue 0 is red
  EXPECT_NEAR(red.r, 1, 1e-5f);
  EXPECT_NEAR(red.g, 0.2f, 1e-5f);
  EXPECT_NEAR(red.b, 0.2f, 1e-5f);
  const struct {
    Color in, out;
  } cases[] = {
      {{0.05f, 0.05f, 0.05f, 1}, {0.9f, 0.9f, 0.9f, 1}},  // near black: light grey, not a hue of its own
      {{1, 1, 1, 1}, {1, 1, 1, 1}},
      {{0.4f, 0.2f, 0.1f, 1}, {0.9f, 0.45f, 0.225f, 1}},  // brown: the same hue, bright
      {{0, 0, 0.8f, 0.5f}, {0.18f, 0.18f, 0.9f, 0.5f}},   // a pure blue keeps its alpha, softened to 0.8
  };
  for (const auto& c : cases) {
    const Color got = mathf::Brightened(c.in);
    EXPECT_NEAR(got.r, c.out.r, 1e-5f);
    EXPECT_NEAR(got.g, c.out.g, 1e-5f);
    EXPECT_NEAR(got.b, c.out.b, 1e-5f);
    EXPECT_EQ(got.a, c.out.a);
  }
}

TEST_F(ObjectsTest, RandomNumbersStayInTheirRanges) {
  bool sawMin = false;
  for (int i = 0; i < 20000; ++i) {
    float v = t->RandomValue();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    int n = t->RandomRange(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3) << "integer ranges leave out their upper end";
    sawMin |= n == 0;
  }
  EXPECT_TRUE(sawMin);
  EXPECT_EQ(t->RandomRange(5, 5), 5);
}

TEST_F(ObjectsTest, RandomIntegersAreTheSameWhateverTheStandardLibrary) {
  // One seed, one run: the browser and Android builds use another standard library than the
  // desktop, and a trace must not depend on it. Values drawn in this order from the default seed.
  const struct {
    int min, maxExclusive, expected;
  } draws[] = {{0, 3, 0}, {-5, 5, -2}, {0, 100, 51}, {1, 2, 1}, {-2147483647 - 1, 2147483647, 1760056832}, {0, 7, 3},
               {10, 1000000, 484140}};
  for (const auto& d : draws) EXPECT_EQ(t->RandomRange(d.min, d.maxExclusive), d.expected) << d.min << ".." << d.maxExclusive;
}

}  // namespace
}  // namespace pradera::objects_test
