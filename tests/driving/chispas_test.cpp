// Sparks and crash sounds: one of each per contact point, where the contact was, unrotated;
// none for the object's own contacts or for contacts without points.
#include <gtest/gtest.h>

#include "driving/car_damage2.h"
#include "engine/physics/bullet_physics.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "support/test_engine.h"

namespace pradera::chispas_test {
namespace {

using testing::TestEngine;

const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/effects";

// No physics device is set, so each test makes its own collisions through Hit.
class ChispasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t->Boot(std::string("chispas"));
    t.Frames(1);
  }
  // Delivers the contact to one side only: who receives it, other is what it ran into. The same
  // name twice makes a contact with itself.
  void Hit(const char* who, const char* other, std::vector<ContactPoint> points) {
    Collision c;
    c.other = t.Object(other);
    c.contacts = std::move(points);
    t->DispatchCollision(t.Object(who).id(), c);
  }
  TestEngine t{kFixture};
};

TEST_F(ChispasTest, EachContactPointGetsASparkAndASoundThatStartThemselves) {
  const std::vector<ContactPoint> points = {{{1, 0, 2}, {0, 0, -1}}, {{1.5f, 0.2f, 2}, {0, 0, -1}}, {{-1, 0.4f, 2}, {1, 0, 0}}};
  Hit("Choque", "Pared", points);
  auto clones = t.Events("clone");
  ASSERT_EQ(clones.size(), 6u);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The log holds pairs with the spark first: point 0 gives entries 0 and 1, point 1 gives 2 and
    // 3, point 2 gives 4 and 5.
    EXPECT_EQ(clones[2 * i]["template"], "chispa_prueba");
    EXPECT_EQ(clones[2 * i + 1]["template"], "golpe_prueba");
  }
  std::vector<GameObject> sparks, sounds;
  for (GameObject o : t->FindAllActive()) {
    if (o.name() == "Chispa") sparks.push_back(o);
    if (o.name() == "Golpe") sounds.push_back(o);
  }
  ASSERT_EQ(sparks.size(), 3u);
  ASSERT_EQ(sounds.size(), 3u);
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (GameObject o : {sparks[i], sounds[i]}) {
      // Matching by index relies on FindAllActive listing the clones in the order they were made.
      // The third point's normal differs from the other two, yet the same identity rotation is
      // expected (w comes first in Quat).
      EXPECT_EQ(o.transform().position(), points[i].point);
      EXPECT_EQ(o.transform().rotation(), Quat(1, 0, 0, 0));
    }
    EXPECT_TRUE(sparks[i].Get<ParticleSystem>().isPlaying());
    EXPECT_TRUE(sounds[i].Get<AudioSource>().isPlaying());
  }
  // They stay.
  t.Frames(600);
  // Ten seconds later the six clones are still there, next to three other untagged objects.
  EXPECT_EQ(t->FindAllWithTag("Untagged").size(), 3u + 6u);
}

TEST_F(ChispasTest, OwnContactsAndContactsWithoutPointsThrowNothing) {
  // This contact does have a point, so only its being with itself can silence it; the next one has
  // another object but no points.
  Hit("Choque", "Choque", {{{0, 0, 0}, {0, 1, 0}}});
  Hit("Choque", "Pared", {});
  EXPECT_TRUE(t.Events("clone").empty());
}

TEST_F(ChispasTest, AnEmptyTemplateStopsAtThatCloneAndKeepsTheOnesMade) {
  Hit("SinSonido", "Pared", {{{0, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}});
  // Two points would make four clones. The only one logged belongs to the first point: the failure
  // ends the whole handler, so the second point gets no spark either.
  ASSERT_EQ(t.Events("clone").size(), 1u);
  ASSERT_EQ(t->reports().size(), 1u);
  EXPECT_EQ(t->reports()[0].component, "Chispas");
  t.ExpectReports({"Chispas.OnCollisionEnter on 'SinSonido'"});
}

// Through the physics device: a body rammed into a wall throws sparks where it touched and
// dents its front, not its back.
TEST(CrashTest, RammingAWallThrowsSparksAndDentsTheFront) {
  BulletPhysics physics;  // outlives the engine, which unloads its scene through it
  TestEngine t(kFixture);
  t->SetDevices({.physics = &physics});
  t->Boot(std::string("crash"));
  t.Frames(1);
  GameObject coche = t.Object("Coche");
  coche.Get<Rigidbody>().SetVelocity({0, 0, 12});
  // Copied by value, unlike after below, so later changes to the mesh can't alter the shape
  // compared against.
  const std::vector<Vec3> before = coche.transform().Find("Cuerpo").Get<MeshFilter>().sharedMesh.get().vertices;
  t.Frames(60);
  const auto clones = t.Events("clone");
  ASSERT_GE(clones.size(), 2u);
  for (const auto& c : clones) EXPECT_NEAR(c["position"][2].get<float>(), 5.5f, 0.1f) << "on the wall's face";
  const std::vector<Vec3>& after = coche.transform().Find("Cuerpo").Get<MeshFilter>().sharedMesh.get().vertices;
  float front = 0, back = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const float moved = glm::length(after[i] - before[i]);
    // The reference picks which maximum the next line updates. The vehicle drives toward +z, so
    // vertices with positive z are the front; a z of exactly 0 counts as back.
    float& side = before[i].z > 0 ? front : back;
    side = std::max(side, moved);
    if (moved > 0) {
      EXPECT_LT(after[i].z, before[i].z) << "pushed in";
    }
  }
  EXPECT_GT(front, 0.01f);
  EXPECT_EQ(back, 0.0f);
  EXPECT_TRUE(t->reports().empty());
}

}  // namespace
}  // namespace pradera::chispas_test
