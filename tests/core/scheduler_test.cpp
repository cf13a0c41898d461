// Timed sequences, delayed and repeating calls on scaled game time.
#include <gtest/gtest.h>

#include "platform/game.h"
#include "platform/schema.h"
#include "support/test_engine.h"

namespace pradera::scheduler_test {
namespace {

// Sequences and delayed calls on a Timed component append lines to this shared log while the tests
// step the engine by a chosen number of frames. What was logged, and in which order, shows when
// each piece of work ran. Failures are read from the "missing" events of the trace and from the
// reports. The log is global and outlives a test, so the fixture empties it before each one.
std::vector<std::string> g_log;

class Timed : public Component {
 public:
  static void Describe(Schema<Timed>& s) {
    // Invoke looks methods up by these strings when a call is due. "NoSuchMethod" is left out on
    // purpose by the test that needs an unknown name.
    s.Method("Tick", &Timed::TickCall).Method("Once", &Timed::Once).Method("Broken", &Timed::Broken);
  }
  void TickCall() { g_log.push_back("tick@" + std::to_string(game().time())); }
  void Once() { g_log.push_back("once"); }
  // A default GameObject refers to nothing, so asking for its name is the failure under test.
  void Broken() { GameObject().name(); }

  Sequence TenSteps() {
    // Ten separate waits let rounding build up, which a single wait of one second would not show.
    for (int i = 0; i < 10; ++i) co_await Wait(0.1f);
    g_log.push_back("ten steps done");
  }
  Sequence ThreeTenths() {
    co_await Wait(0.3f);
    g_log.push_back("three tenths done");
  }
  Sequence Inner() {
    g_log.push_back("inner begins");
    co_await Wait(0.5f);
    g_log.push_back("inner ends");
  }
  // Awaiting Inner holds this sequence until the inner one has finished, so "outer ends" comes
  // after the 0.5 s wait.
  Sequence Outer() {
    g_log.push_back("outer begins");
    co_await Inner();
    g_log.push_back("outer ends");
  }
  Sequence FailsAfterAWait() {
    g_log.push_back("before");
    co_await Wait(0.1f);
    GameObject missing;
    missing.SetActive(true);  // stops here
    g_log.push_back("never");
  }
  Sequence FailsInner() {
    co_await Wait(0.1f);
    GameObject().name();
  }
  // The failure in the awaited sequence ends this one as well. It is reported as FailsNested, the
  // sequence given to Begin, not as FailsInner.
  Sequence FailsNested() {
    co_await FailsInner();
    g_log.push_back("never");
  }
};

void Register(ClassRegistry& r) { r.Add<Timed>("Timed"); }

class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    t.engine().Boot(0);
    t.Frames(1);
  }
  // Looks the object up on each call, so after a scene load it gives the new T. It needs a T in
  // the running scene.
  Timed& timed() { return t.Object("T").Get<Timed>(); }
  bool Logged(const std::string& s) const { return std::find(g_log.begin(), g_log.end(), s) != g_log.end(); }

  // Must stay above the engine: members are initialized in order of declaration, and the engine
  // reads this folder.
  testing::TempContent content{{{"build.json", R"({"scenes": ["s", "other"]})"},
                                {"scenes/s.json", R"({"objects": [{"name": "T", "components": [{"type": "Timed"}]}]})"},
                                {"scenes/other.json", R"({"objects": []})"}}};
  testing::TestEngine t{content.dir(), Register};
};

TEST_F(SchedulerTest, TenWaitsOfATenthEndAfterTenFrames) {
  timed().Begin(timed().TenSteps());
  // Nine frames reach only about 0.9 s, so the tenth wait is still open.
  t.Frames(9, 0.1f);
  EXPECT_FALSE(Logged("ten steps done"));
  t.Frames(1, 0.1f);
  EXPECT_TRUE(Logged("ten steps done")) << "floating-point sums must not cost a frame";
}

// 0.3f is a little more than three frames of 0.1f: the wait is due on the third all the same.
TEST_F(SchedulerTest, AWaitOfThreeTenthsEndsOnTheThirdFrameOfATenth) {
  timed().Begin(timed().ThreeTenths());
  t.Frames(2, 0.1f);
  EXPECT_FALSE(Logged("three tenths done"));
  // As floats, 0.3f is about 0.300000012 and three times 0.1f about 0.300000004, so a strict
  // comparison would wait for a fourth frame.
  t.Frames(1, 0.1f);
  EXPECT_TRUE(Logged("three tenths done"));
}

TEST_F(SchedulerTest, TimeScaleZeroHoldsEveryWaitAndCall) {
  timed().Begin(timed().Outer());
  timed().Invoke("Once", 0.2f);
  // Set before a frame has run, so no time counts towards the waits until the scale returns to 1.
  t->SetTimeScale(0);
  t.Frames(120);
  EXPECT_FALSE(Logged("inner ends"));
  EXPECT_FALSE(Logged("once"));
  t->SetTimeScale(1);
  t.Frames(40);
  EXPECT_TRUE(Logged("once"));
  // "once" is due at 0.2 s and the inner wait ends at 0.5 s, which puts it between the two inner
  // lines.
  EXPECT_EQ(g_log, (std::vector<std::string>{"outer begins", "inner begins", "once", "inner ends", "outer ends"}));
}

TEST_F(SchedulerTest, FailureStopsTheSequenceAtThatStepAndIsReportedUnderItsName) {
  timed().Begin(timed().FailsAfterAWait());
  timed().Begin(timed().FailsNested());
  t.Frames(20);
  EXPECT_TRUE(Logged("before"));
  EXPECT_FALSE(Logged("never"));
  auto missing = t.Events("missing");
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(missing[0]["handler"], "FailsAfterAWait");
  EXPECT_EQ(missing[0]["component"], "Timed");
  EXPECT_EQ(missing[0]["object"], "T");
  EXPECT_EQ(missing[1]["handler"], "FailsNested");
  t.ExpectReports({"Timed.FailsAfterAWait", "Timed.FailsNested"});
  // A failed sequence must also leave the scheduler, not stay there half finished.
  EXPECT_EQ(t->scheduler().size(), 0u);
}

TEST_F(SchedulerTest, RepeatingCallRunsAtMostOncePerFrameUntilCancelled) {
  // The interval is far shorter than a frame. Making up for missed calls would log many lines a
  // frame, not one.
  timed().InvokeRepeating("Tick", 0, 0.0001f);
  t.Frames(5);
  EXPECT_EQ(g_log.size(), 5u);
  EXPECT_TRUE(timed().IsInvoking("Tick"));
  timed().CancelInvoke("Tick");
  t.Frames(5);
  EXPECT_EQ(g_log.size(), 5u);
  EXPECT_FALSE(timed().IsInvoking("Tick"));
}

TEST_F(SchedulerTest, DelayedCallOfAnUnknownOrFailingMethodIsReported) {
  // Both calls are accepted here and fail only when they come due, in the order they were queued.
  timed().Invoke("NoSuchMethod", 0);
  timed().Invoke("Broken", 0);
  t.Frames(2);
  auto missing = t.Events("missing");
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(missing[0]["handler"], "NoSuchMethod");
  EXPECT_EQ(missing[1]["handler"], "Broken");
  t.ExpectReports({"Timed.NoSuchMethod", "Timed.Broken"});
}

TEST_F(SchedulerTest, RemovalAndSceneLoadEndPendingWork) {
  timed().Invoke("Once", 0.5f);
  timed().Begin(timed().Outer());
  // Taking the object away must end both its delayed call and its waiting sequence.
  t->Remove(t.Object("T"));
  t.Frames(60);
  EXPECT_FALSE(Logged("once"));
  EXPECT_FALSE(Logged("inner ends"));

  t->LoadScene(0);
  // The load needs this frame before the new T can be looked up.
  t.Frames(1);
  timed().Invoke("Once", 0.5f);
  // The second scene has no objects, so whatever is still pending would belong to the scene that
  // was left.
  t->LoadScene(1);
  t.Frames(60);
  EXPECT_FALSE(Logged("once"));
  EXPECT_EQ(t->scheduler().size(), 0u);
}

}  // namespace
}  // namespace pradera::scheduler_test
