// Dents: how deep by hit strength and angle, never past the limits, where vertices go, which
// meshes are dented, and that only dented meshes change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "driving/car_damage2.h"
#include "engine/core/primitives.h"
#include "platform/physics.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::car_damage2_test {
namespace {

using testing::AnyObject;
using testing::TestEngine;

const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/effects";

// "Vehicle/Part": a top-level object, then a child below it.
GameObject Path(Engine& e, const std::string& path) {
  // Only the first slash splits the path; what follows goes to the child search whole. Without a
  // slash, substr(0, npos) is the full name and the top object itself is returned.
  const auto slash = path.find('/');
  GameObject top = e.Find(path.substr(0, slash));
  return slash == std::string::npos ? top : top.transform().Find(path.substr(slash + 1));
}

class DentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t->Boot(std::string("dent"));
    t.Frames(1);
  }
  GameObject Obj(const std::string& path) { return Path(t.engine(), path); }
  // Returns the live mesh, not a copy. A test that compares before and after must copy the
  // vertices before the hit.
  MeshData& MeshOf(const char* path) { return Obj(path).Get<MeshFilter>().sharedMesh.get(); }
  // Goes through the engine's collision dispatch, so strength and angle are worked out from the
  // contact and an exception ends up as a report. Tests that call OnMeshForce directly set the
  // force themselves.
  void Hit(const char* vehicle, Vec3 point, Vec3 normal, Vec3 velocity) {
    Collision c;
    c.other = Obj("Otro");
    c.contacts = {{point, normal}};
    c.relativeVelocity = velocity;
    t->DispatchCollision(Obj(vehicle).id(), c);
  }
  // World position of each vertex of a part.
  std::vector<Vec3> World(const char* path) {
    // Compared in world space because range and depth are world units, while the stored vertices
    // are in the part's own scale and rotation.
    Transform tr = Obj(path).transform();
    std::vector<Vec3> out;
    for (Vec3 q : MeshOf(path).vertices) out.push_back(tr.TransformPoint(q));
    return out;
  }
  TestEngine t{kFixture};
};

struct DentCase {
  const char* name;
  Vec3 point, normal, velocity;
  float force;  // the dent force the hit should give
};

TEST_F(DentTest, DepthFollowsStrengthAndAngleAndNeverPassesTheLimits) {
  const Vec3 front(0, 0, 1.2f), towards(0, 0, -1);  // 0.2 in front of the sphere's skin
  const float c60 = 0.5f, s60 = 0.8660254f;
  // The force is the speed over 50, capped at 1, times the cosine between the normal and the
  // direction to the centre, never below 0. Speed 25 head-on gives 0.5, and so does full speed at
  // 60 degrees. Of a vertical 50 only 5 counts, giving 0.1.
  const DentCase cases[] = {
      {"head-on at full strength", front, towards, {0, 0, -50}, 1},
      {"head-on, twice the full strength", front, towards, {0, 0, -100}, 1},
      {"head-on at half strength", front, towards, {0, 0, -25}, 0.5f},
      {"normal 60 degrees off the centre line", front, {s60, 0, -c60}, {0, 0, -50}, 0.5f},
      {"normal pointing away from the centre", front, -towards, {0, 0, -50}, 0},
      {"no relative velocity", front, towards, {0, 0, 0}, 0},
      {"a landing counts a tenth of its speed", {0, -1.2f, 0}, {0, 1, 0}, {0, -50, 0}, 0.1f},
  };
  // A vertex at distance d moves maxMove * force * (1 - d² / range²). At 0.2 and full force that
  // is 1 - 0.04 / 0.25 = 0.84; at 0.5 it is 0.
  const float range = 0.5f, maxMove = 1.0f;
  for (const DentCase& k : cases) {
    SCOPED_TRACE(k.name);
    // Dents add up, so each case starts from an undented sphere in an engine of its own.
    TestEngine fresh(kFixture);
    fresh->Boot(std::string("dent"));
    fresh.Frames(1);
    GameObject body = Path(fresh.engine(), "Tractor/Cuerpo");
    Transform tr = body.transform();
    const std::vector<Vec3> before = body.Get<MeshFilter>().sharedMesh.get().vertices;
    Collision c;
    c.other = fresh->Find("Otro");
    c.contacts = {{k.point, k.normal}};
    c.relativeVelocity = k.velocity;
    fresh->DispatchCollision(fresh->Find("Tractor").id(), c);
    const std::vector<Vec3>& after = body.Get<MeshFilter>().sharedMesh.get().vertices;
    ASSERT_EQ(after.size(), before.size());
    float deepest = 0, nearest = 1e9f;
    for (std::size_t i = 0; i < before.size(); ++i) {
      const Vec3 w0 = tr.TransformPoint(before[i]), w1 = tr.TransformPoint(after[i]);
      const float from = glm::length(w0 - k.point), moved = glm::length(w1 - w0);
      nearest = std::min(nearest, from);
      // The range itself counts as outside, and vertices there must be exactly equal: writing back
      // a recomputed position could already differ by rounding.
      if (from >= range) {
        ASSERT_EQ(after[i], before[i]) << "vertex " << i << " outside the range moved";
      } else {
        ASSERT_LE(moved, maxMove * k.force * (1 - from * from / (range * range)) + 1e-5f) << "vertex " << i;
      }
      deepest = std::max(deepest, moved);
    }
    // The nearest vertex moves the most, so its depth must match the formula, while the check in
    // the loop only sets an upper limit for the others.
    EXPECT_NEAR(deepest, maxMove * k.force * (1 - nearest * nearest / (range * range)), 1e-4f);
    EXPECT_TRUE(fresh->reports().empty());
  }
}

TEST_F(DentTest, VerticesArePushedAwayFromTheContactPointByDefault) {
  const std::vector<Vec3> before = World("Tractor/Cuerpo");
  const Vec3 p(0, 0, 1.2f);
  Hit("Tractor", p, {0, 0, -1}, {0, 0, -50});
  const std::vector<Vec3> after = World("Tractor/Cuerpo");
  int moved = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Unmoved vertices are skipped because normalizing a zero move gives no direction. A dot
    // product above 0.9999 allows less than one degree of error.
    if (glm::length(after[i] - before[i]) < 1e-6f) continue;
    ++moved;
    EXPECT_GT(glm::dot(glm::normalize(after[i] - before[i]), glm::normalize(before[i] - p)), 0.9999f);
  }
  EXPECT_GT(moved, 3);
}

TEST_F(DentTest, FullyTurnedPushesGoHorizontallyToTheVerticalAxisAndOnTheAxisStraightAway) {
  const char* part = "Horizontal/Cuerpo";
  const Vec3 axis = Obj("Horizontal").transform().position();
  const std::vector<Vec3> before = World(part);
  // On a sphere of radius 1 the pole is sqrt(0.09 + 0.01), about 0.32, from this point, close
  // enough for a range of 0.5 to include it.
  const Vec3 top = axis + Vec3(0.3f, 1.1f, 0);  // near the pole, which lies on the axis
  Obj("Horizontal").Get<CarDamage2>().OnMeshForce(top, 1);
  const std::vector<Vec3> after = World(part);
  int sideways = 0, onAxis = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const Vec3 move = after[i] - before[i];
    if (glm::length(move) < 1e-6f) continue;
    // The height is left out, so a vertex on the axis gets a zero vector here and is checked by
    // the other rule.
    const Vec3 toAxis(axis.x - before[i].x, 0, axis.z - before[i].z);
    if (glm::length(toAxis) < 1e-4f) {
      // No horizontal way to the axis: straight away from the contact point instead.
      EXPECT_GT(glm::dot(glm::normalize(move), glm::normalize(before[i] - top)), 0.9999f);
      ++onAxis;
      continue;
    }
    EXPECT_NEAR(move.y, 0, 1e-5f);
    EXPECT_GT(glm::dot(glm::normalize(move), glm::normalize(toAxis)), 0.9999f);
    ++sideways;
  }
  EXPECT_GT(sideways, 3);
  EXPECT_GT(onAxis, 0) << "the pole's vertices should have moved";
}

TEST_F(DentTest, AVertexExactlyAtTheRangeStaysAndUnmovedMeshesAreNotRedrawn) {
  const Vec3 corner = Obj("Caja").transform().position() + Vec3(0.5f, 0.5f, 0.5f);
  MeshData& side = MeshOf("Caja/Lado");
  const std::vector<Vec3> before = side.vertices;
  // Exactly 0.5 from the corner the falloff is 1 - 0.25 / 0.25 = 0. At 0.499, further down, it is
  // about 0.004, just enough to move it.
  Obj("Caja").Get<CarDamage2>().OnMeshForce(corner + Vec3(0, 0, 0.5f), 1);
  EXPECT_EQ(MeshOf("Caja/Lado").vertices, before);
  EXPECT_FALSE(Obj("Caja/Lado").Get<MeshFilter>().sharedMesh.get().version != side.version);
  // Read after the hit that moved nothing, so a change of version can come only from the second
  // one.
  const std::uint64_t version = MeshOf("Caja/Lado").version;
  Obj("Caja").Get<CarDamage2>().OnMeshForce(corner + Vec3(0, 0, 0.499f), 1);
  EXPECT_NE(MeshOf("Caja/Lado").vertices, before);
  EXPECT_NE(MeshOf("Caja/Lado").version, version) << "a dented mesh is drawn anew";
}

TEST_F(DentTest, AForceThatIsNotANumberDentsNothing) {
  const std::vector<Vec3> before = MeshOf("Caja/Lado").vertices;
  const Vec3 corner = Obj("Caja").transform().position() + Vec3(0.5f, 0.5f, 0.5f);
  // The point is only 0.1 from the corner, well within reach, so nothing but the force can prevent
  // a dent. NaN fails every ordered comparison, and once added to a vertex it would stay there
  // through later dents.
  Obj("Caja").Get<CarDamage2>().OnMeshForce(corner + Vec3(0, 0, 0.1f), std::nanf(""));
  EXPECT_EQ(MeshOf("Caja/Lado").vertices, before);
}

TEST_F(DentTest, ScaledAndTurnedPartsDentWhereTheyAreHitByWorldUnits) {
  const char* part = "Escalado/Lado";  // a box 2 x 1 x 4 turned a quarter round
  const std::vector<Vec3> before = World(part);
  // Top and bottom corners tie on x + z, and max_element keeps the first. The loop below therefore
  // checks only vertices at that very corner.
  const Vec3 corner = *std::max_element(before.begin(), before.end(), [](Vec3 a, Vec3 b) { return a.x + a.z < b.x + b.z; });
  const Vec3 away = glm::normalize(Vec3(1, 0, 1));
  Obj("Escalado").Get<CarDamage2>().OnMeshForce(corner + away * 0.3f, 1);
  const std::vector<Vec3> after = World(part);
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (glm::length(before[i] - corner) > 1e-4f) continue;
    // The contact is 0.3 away, so the push is 1 - 0.09 / 0.25 = 0.64 world units, whatever the
    // part's scale.
    const Vec3 expected = before[i] - away * (1 - 0.09f / 0.25f);
    EXPECT_LT(glm::length(after[i] - expected), 1e-4f);
  }
}

TEST_F(DentTest, DentsAddUpAndStayAndASharedMeshIsLeftWhole) {
  Hit("Tractor", {0, 0, 1.2f}, {0, 0, -1}, {0, 0, -25});
  const std::vector<Vec3> once = MeshOf("Tractor/Cuerpo").vertices;
  // A vertex at (0, 0, 1) was pushed 0.5 * 0.84 = 0.42 to z = 0.58, which is 0.62 from the first
  // contact point and beyond the range of 0.5.
  Hit("Tractor", {0.1f, 0, 1.05f}, {0, 0, -1}, {0, 0, -25});  // beside it: the first pushed its vertices out of reach
  t.Frames(120);
  EXPECT_NE(MeshOf("Tractor/Cuerpo").vertices, once);
  // A newly built sphere is the reference: neither the other vehicle's mesh nor the loaded asset
  // may differ from it, so the dented vehicle must work on its own copy.
  const MeshData sphere = MakePrimitive("sphere");
  EXPECT_EQ(MeshOf("Otro/Cuerpo").vertices, sphere.vertices) << "the other vehicle uses the same sphere";
  EXPECT_EQ(t->assets().MeshAsset("sphere", "test").get().vertices, sphere.vertices);
}

TEST_F(DentTest, MeshesAreChosenOnStart) {
  // SetUp has already run one frame, and with it the start that fills this list.
  const auto& all = Obj("Tractor").Get<CarDamage2>().dented();
  ASSERT_EQ(all.size(), 1u) << "the hidden part is left out";
  EXPECT_EQ(all[0].object.name(), "Cuerpo");
  const auto& listed = Obj("Lista").Get<CarDamage2>().dented();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].object.name(), "Parte2");
}

TEST_F(DentTest, AnEmptyEntryStopsTheDentThereAndAContactWithoutPointsDentsNothing) {
  const std::vector<Vec3> a = MeshOf("Rota/A").vertices, b = MeshOf("Rota/B").vertices;
  const Vec3 at = Obj("Rota").transform().position();
  // No contact points at all, yet a strong velocity: the handler must neither dent nor throw.
  Collision none;
  none.relativeVelocity = {0, 0, -50};
  t->DispatchCollision(Obj("Rota").id(), none);
  EXPECT_TRUE(t->reports().empty());
  // The parts are dented in list order. A comes before the empty entry and is changed; the entry
  // then throws, which ends the handler before B and leaves one report.
  Hit("Rota", at + Vec3(0.5f, 0.5f, 0.7f), {0, 0, -1}, {0, 0, -50});
  EXPECT_NE(MeshOf("Rota/A").vertices, a);
  EXPECT_EQ(MeshOf("Rota/B").vertices, b);
  ASSERT_EQ(t->reports().size(), 1u);
  EXPECT_EQ(t->reports()[0].handler, "OnCollisionEnter");
  // Declares the report as expected, naming component, handler and object.
  t.ExpectReports({"CarDamage2.OnCollisionEnter on 'Rota'"});
}

}  // namespace
}  // namespace pradera::car_damage2_test
