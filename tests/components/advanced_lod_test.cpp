// Distance level of detail: the band chosen at and around its edges, what is kept beyond the
// third band, shared band materials, and the missing-element cases.
#include <gtest/gtest.h>

#include "components/advanced_lod.h"
#include "platform/rendering.h"
#include "support/test_engine.h"

namespace pradera::advanced_lod_test {
namespace {

using testing::TestEngine;

const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/effects";

class LodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t->Boot(std::string("lod"));
    t.Frames(1);
  }
  // Puts the camera `d` away from the objects at the origin and runs a frame.
  void CameraAt(float d) {
    t.Object("Main Camera").transform().SetPosition(Vec3(0, 0, d));
    t.Frames(1);
  }
  std::string MeshOf(const char* name) { return t.Object(name).Get<MeshFilter>().sharedMesh.get().name; }
  std::string MaterialOf(const char* name) { return t.Object(name).Get<MeshRenderer>().sharedMaterial.get().name; }
  TestEngine t{kFixture};
};

TEST_F(LodTest, BandsAtAndAroundTheirEdges) {
  t.ExpectReports({"AdvancedLOD.Update on 'Corta': LOD_MATERIALS"});  // its list is short on purpose
  // Order matters: beyond 30 an object keeps what it last showed, so 500 expects the cone left by
  // the rows before it, and 31 expects the cylinder left by 12. The edges are uneven: 10 already
  // belongs to the second band, while 20 still does and 30 still belongs to the third.
  struct Case {
    float d;
    const char* mesh;
    const char* material;
  } cases[] = {
      {0, "box", "banda0"},       {9.99f, "box", "banda0"},   {10, "cylinder", "banda1"}, {15, "cylinder", "banda1"},
      {20, "cylinder", "banda1"}, {20.01f, "cone", "banda2"}, {30, "cone", "banda2"},     {30.01f, "cone", "banda2"},
      {500, "cone", "banda2"},    {25, "cone", "banda2"},     {12, "cylinder", "banda1"}, {31, "cylinder", "banda1"},
  };
  for (const Case& c : cases) {
    CameraAt(c.d);
    EXPECT_EQ(MeshOf("Arbol"), c.mesh) << "at " << c.d;
    EXPECT_EQ(MaterialOf("Arbol"), c.material) << "at " << c.d;
  }
}

TEST_F(LodTest, BeyondTheThirdBandTheObjectKeepsWhatItShowed) {
  t.ExpectReports({"AdvancedLOD.Update on 'Corta': LOD_MATERIALS"});  // its list is short on purpose
  CameraAt(12);
  CameraAt(40);
  EXPECT_EQ(MeshOf("Arbol"), "cylinder") << "moved out from band 1 straight past band 3";
  EXPECT_EQ(MaterialOf("Arbol"), "banda1");
  // A second engine is needed because SetUp has already run a frame in the first. Here the camera
  // moves to 100 before any frame, so no band is ever applied.
  TestEngine far(kFixture);
  far->Boot(std::string("lod"));
  far->Find("Main Camera").transform().SetPosition(Vec3(0, 0, 100));
  far.Frames(5);
  EXPECT_EQ(far.Object("Arbol").Get<MeshFilter>().sharedMesh.get().name, "sphere") << "never within reach: the scene's own";
  EXPECT_EQ(far.Object("Arbol").Get<MeshRenderer>().sharedMaterial.get().name, "inicial");
}

TEST_F(LodTest, BandMaterialsAreSharedNotCopied) {
  CameraAt(5);
  MeshRenderer& r = t.Object("Arbol").Get<MeshRenderer>();
  EXPECT_FALSE(r.hasOwnMaterial());
  EXPECT_EQ(r.sharedMaterial, t.Object("Arbol").Get<AdvancedLOD>().LOD_MATERIALS[0]);
}

TEST_F(LodTest, WithNoBandWidthOnlyTheCamerasOwnSpotTakesABand) {
  t.ExpectReports({"AdvancedLOD.Update on 'Corta': LOD_MATERIALS"});  // its list is short on purpose
  // 'Cero' stands at (0, 5, 0), as the last step shows, so along the z axis the camera never gets
  // closer to it than 5, even at d = 0.
  for (float d : {0.0f, 5.0f, 30.0f}) {
    CameraAt(d);
    EXPECT_EQ(MeshOf("Cero"), "sphere") << "at " << d;
  }
  t.Object("Main Camera").transform().SetPosition(Vec3(0, 5.001f, 0));
  t.Frames(1);
  EXPECT_EQ(MeshOf("Cero"), "sphere");
  t.Object("Main Camera").transform().SetPosition(Vec3(0, 5, 0));
  t.Frames(1);
  // With zero width and zero distance, the distance is not below the first edge but does not
  // exceed the second, so the middle band wins, just as 10 and 20 do for 'Arbol'.
  EXPECT_EQ(MeshOf("Cero"), "cylinder");
}

TEST_F(LodTest, AMissingMaterialSetsTheMeshAndKeepsTheOldMaterial) {
  t.ExpectReports({"AdvancedLOD.Update on 'Corta': LOD_MATERIALS"});  // its list is short on purpose
  // Counted after SetUp's frame, so the check below sees only reports made by the two moves.
  const std::size_t before = t->reports().size();
  CameraAt(5);
  EXPECT_EQ(MaterialOf("Corta"), "banda0");
  CameraAt(15);
  // The mesh is changed even though the material lookup fails, so the object ends up with band 1's
  // mesh and band 0's material.
  EXPECT_EQ(MeshOf("Corta"), "cylinder");
  EXPECT_EQ(MaterialOf("Corta"), "banda0");
  ASSERT_EQ(t->reports().size(), before + 1);
  EXPECT_EQ(t->reports().back().object, "Corta");
}

// A scene with no camera is a quiet case: no band is applied and nothing is reported.
TEST(LodNoCameraTest, WithoutACameraNothingChanges) {
  TestEngine t(kFixture);
  t->Boot(std::string("lod_sin_camara"));
  t.Frames(10);
  EXPECT_EQ(t.Object("Arbol").Get<MeshFilter>().sharedMesh.get().name, "sphere");
  EXPECT_TRUE(t->reports().empty());
}

}  // namespace
}  // namespace pradera::advanced_lod_test
