// The change list the devices read: what code did to the scene, once per reader, nothing for
// the scene's own load; and the per-type component lists.
#include <gtest/gtest.h>

#include "platform/game.h"
#include "platform/physics.h"
#include "support/test_engine.h"

namespace pradera::change_list_test {
namespace {

using K = SceneChange::Kind;

// Pairs each change's kind with its object's name so that lists compare as plain values. An id
// that no longer resolves gives "?". The first test expects the name "C" for a removed object, so
// it calls this before the next frame runs.
std::vector<std::pair<K, std::string>> Named(Engine& e, const std::vector<SceneChange>& changes) {
  std::vector<std::pair<K, std::string>> out;
  for (const auto& c : changes) {
    SceneObject* o = e.Resolve(c.object);
    out.emplace_back(c.kind, o ? o->name : "?");
  }
  return out;
}

class ChangeList : public ::testing::Test {
 protected:
  // A holds the scene's one collider and the template brings one of another type, so a clone takes
  // the collider count from 1 to 2.
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                {"scenes/s.json", R"({"objects": [
                                  {"name": "A", "components": [{"type": "BoxCollider"}], "children": [{"name": "B"}]},
                                  {"name": "C"}]})"},
                                {"templates/t.json", R"({"object": {"name": "T", "components": [{"type": "SphereCollider"}]}})"}}};
  // Must stay below content: members are built in declaration order, and this constructor takes
  // the folder that content has made.
  testing::TestEngine t{content.dir()};
};

TEST_F(ChangeList, EachReaderGetsWhatCodeDidOnceAndTheLoadIsNoChange) {
  t->Boot(0);
  EXPECT_TRUE(t->TakeChanges(ChangeReader::Physics).empty());
  GameObject a = t.Object("A"), b = t.Object("B"), c = t.Object("C");
  a.transform().SetPosition({1, 0, 0});
  a.transform().Translate({1, 0, 0});  // the same move, in a row
  b.transform().SetParent(c);
  a.SetActive(false);
  a.SetActive(true);
  a.Get<BoxCollider>().SetEnabled(false);
  t->Clone(t->assets().Templ("t", "test"), Vec3(0), Quat(1, 0, 0, 0));
  t->Remove(c);
  // Entries stand in call order. A's two moves in a row share one Moved, SetParent gives
  // Reparented and then Moved, and hiding then showing A stays as two entries instead of
  // cancelling out.
  const std::vector<std::pair<K, std::string>> expected = {
      {K::Moved, "A"},  {K::Reparented, "B"},         {K::Moved, "B"},   {K::Hidden, "A"}, {K::Shown, "A"},
      {K::ComponentDisabled, "A"}, {K::Created, "T"}, {K::ComponentAdded, "T"}, {K::Removed, "C"}};
  auto physics = Named(t.engine(), t->TakeChanges(ChangeReader::Physics));
  // The clone is placed by code too; what matters is the order of the rest.
  std::erase_if(physics, [&](const auto& p) { return p.first == K::Moved && p.second == "T"; });
  EXPECT_EQ(physics, expected);
  EXPECT_TRUE(t->TakeChanges(ChangeReader::Physics).empty()) << "once per reader";
  EXPECT_FALSE(t->TakeChanges(ChangeReader::Render).empty()) << "each reader at its own pace";
  t.Frames(1);
  EXPECT_TRUE(t->TakeChanges(ChangeReader::Render).empty());
}

TEST_F(ChangeList, PerTypeListsFollowClonesAndRemovals) {
  t->Boot(0);
  // Asking for the base type Collider also counts derived ones: A's BoxCollider now, and the
  // clone's SphereCollider after the next step.
  EXPECT_EQ(t->All<Collider>().size(), 1u);
  GameObject clone = t->Clone(t->assets().Templ("t", "test"), Vec3(0), Quat(1, 0, 0, 0));
  EXPECT_EQ(t->All<Collider>().size(), 2u);
  EXPECT_EQ(t->All<SphereCollider>().size(), 1u);
  t->Remove(clone);
  t.Frames(1);
  EXPECT_EQ(t->All<Collider>().size(), 1u);
  EXPECT_TRUE(t->All<SphereCollider>().empty());
  // Loading the scene again must end at 1, not 2: the old A's collider leaves the list as the new
  // one enters.
  t->LoadScene(0);
  t.Frames(1);
  EXPECT_EQ(t->All<Collider>().size(), 1u);
}

}  // namespace
}  // namespace pradera::change_list_test
