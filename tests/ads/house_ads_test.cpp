// The advertising kits: the house creative's checks, the background load, the panel over the
// scene an exit opens with its late close button, and the offline kit that never loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ads/house_ad_panel.h"
#include "engine/ads/house_ads.h"
#include "engine/ads/house_creative.h"
#include "engine/ads/no_ads.h"
#include "engine/core/content_error.h"
#include "shell/ad_mob_script.h"
#include "shell/escenas.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::house_ads_test {
namespace {

using testing::AnyObject;
using testing::TempContent;
using testing::TestEngine;

// The exits fixture supplies the scenes "salida" and "otra" and the creative ads/house.json that
// the tests below run on.
const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/exits";
constexpr float kDt = 1.0f / 60.0f;

TEST(HouseCreativeTest, BadCreativesNameTheFileAndTheKey) {
  // Each place is the text that must follow "ads/house.json: " in the error, so a wrong key fails
  // even when the creative is rejected. The array case has an empty place because no key is to
  // blame there, and only the file prefix is checked.
  const struct {
    const char* json;
    const char* place;
  } cases[] = {
      {R"([1, 2])", ""},
      {R"({"promotes": "football"})", "template"},
      {R"({"template": ""})", "template"},
      {R"({"template": "x", "closeAfter": 6})", "closeAfter"},
      {R"({"template": "x", "closeAfter": "soon"})", "closeAfter"},
      {R"({"template": "x", "link": "http://example.invalid"})", "link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      ParseHouseCreative(nlohmann::json::parse(c.json), "ads/house.json");
      // Reached only when parsing did not throw. The failure is non-fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("ads/house.json: ") + c.place), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(ReadHouseCreative("/nonexistent/ads/house.json"), ContentError);
  // A creative without closeAfter gets 3 seconds, the wait that the close button tests below
  // measure.
  EXPECT_EQ(ParseHouseCreative(nlohmann::json::parse(R"({"template": "x"})"), "f").closeAfter, 3.0f);
}

TEST(HouseCreativeTest, TheShippedCreativeAndPanelLoad) {
  HouseAdKit kit(testing::ShippedContent());
  TestEngine t(testing::ShippedContent(), {}, RuntimePlatform::Desktop, &kit);
  EXPECT_NO_THROW(kit.Attach(t.engine()));
  EXPECT_LE(kit.creative().closeAfter, 5.0f);
}

class HouseAdsTest : public ::testing::Test {
 protected:
  void Boot(const char* scene = "salida") {
    // The kit is attached before the scene boots, so it is ready when the scene's first frame
    // runs.
    kit.Attach(t.engine());
    t->Boot(std::string(scene));
    t.Frames(1);
  }
  HouseInterstitial& interstitial() {
    // The cast to a reference throws std::bad_cast if the script holds another kind of
    // interstitial, so a wrong kit cannot go unnoticed.
    return dynamic_cast<HouseInterstitial&>(*t.Object("Anuncio").Get<AdMobScript>().interstitial);
  }
  std::vector<std::string> AdEvents() {
    std::vector<std::string> out;
    for (auto& e : t.Events("ad")) out.push_back(e["what"]);
    return out;
  }

  // Declared before the engine, which is given its address: members are destroyed in reverse
  // order, so the kit outlives the engine. The 0.3 is the load delay in seconds.
  HouseAdKit kit{kFixture, "ads/house.json", 0.3f};
  TestEngine t{kFixture, {}, RuntimePlatform::Desktop, &kit};
};

TEST_F(HouseAdsTest, LoadsInTheBackgroundAndReportsOnTheMainThread) {
  Boot();
  EXPECT_FALSE(interstitial().IsLoaded());  // nothing waits for the load
  // With the file read for certain, only the delay can still keep IsLoaded false, so the next
  // check does not depend on disk speed.
  interstitial().WaitForLoad();
  EXPECT_FALSE(interstitial().IsLoaded()) << "the delay runs on the run clock, not on how fast the file was read";
  t.Frames(17, kDt);  // 0.28 s
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"request", "load"}));
  t.Frames(2, kDt);  // past 0.3 s: the end of a frame reports the finished load
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"request", "load", "loaded"}));
  EXPECT_TRUE(interstitial().IsLoaded());
  EXPECT_FALSE(kit.showing());
  const auto request = t.Events("ad")[0];
  // The extras are arrays of pairs, so their order is compared too. The rating comes from the
  // build's macro, spliced between two raw strings.
  EXPECT_EQ(request["extras"], nlohmann::json::parse(
                                   R"([["tag_for_under_age_of_consent", "true"], ["max_ad_content_rating", ")" +
                                   std::string(PRADERA_AD_CONTENT_RATING) + R"("]])"));
}

TEST_F(HouseAdsTest, EscenasShowsThePanelOverTheNextSceneWithALateCloseButton) {
  Boot();
  // 20 frames of 1/60 s make 0.33 s, just over the delay, so the interstitial is loaded before the
  // exit is used.
  t.Frames(20, kDt);  // the load's 0.3 s
  t.Object("Cambiar").Get<Escenas>().Cambiar();
  // The wait is capped at 400 frames, about 6.7 s, so a scene change that never comes ends in a
  // failed check and not in a hang.
  t.FramesUntil([&] { return t->sceneName() == "otra"; }, 400, kDt);
  ASSERT_TRUE(kit.showing());
  GameObject close = AnyObject(t.engine(), "Cerrar");
  ASSERT_TRUE(close.IsSet());
  EXPECT_FALSE(close.activeSelf());
  const double shownAt = t->runTime();
  t.FramesUntil([&] { return close.activeSelf(); }, 400, kDt);
  // The tolerance of 2.5 frames, about 0.04 s, allows for the button appearing on a whole frame
  // and for shownAt being read after the panel came up.
  EXPECT_NEAR(t->runTime() - shownAt, 3.0, 2.5 * kDt);  // closable within 5 s, not at once
  t->input().presses.push_back("Cerrar");
  t.Frames(2);
  EXPECT_FALSE(kit.showing());
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"request", "load", "loaded", "shown", "closed"}));
  EXPECT_TRUE(t->reports().empty());
}

TEST_F(HouseAdsTest, ThePausedGameDoesNotHoldTheCloseButtonBack) {
  Boot("otra");
  // Queuing the creative directly skips the interstitial and its load; the panel comes up during
  // the next frame.
  kit.QueueShow(kit.creative());
  t.Frames(1);
  ASSERT_TRUE(kit.showing());
  t->SetTimeScale(0);
  GameObject close = AnyObject(t.engine(), "Cerrar");
  // Frames are counted here because scaled time stands still: 3 s at 1/60 s a frame is about 180
  // frames, well inside the cap of 600.
  const int frames = t.FramesUntil([&] { return close.activeSelf(); }, 600, kDt);
  EXPECT_NEAR(frames * kDt, 3.0f, 2.5f * kDt);
}

TEST(HouseAdsLoadTest, NotShownBeforeTheLoadFinishes) {
  HouseAdKit slow(kFixture, "ads/house.json", 30.0f);
  TestEngine run(kFixture, {}, RuntimePlatform::Desktop, &slow);
  slow.Attach(run.engine());
  run->Boot(std::string("salida"));
  run.Frames(1);
  run.Object("Cambiar").Get<Escenas>().Cambiar();
  run.Frames(300);
  EXPECT_EQ(run->sceneName(), "otra");
  EXPECT_FALSE(slow.showing());
  EXPECT_EQ(run.Events("ad").size(), 2u);  // request and load only
  // The scene that owned the waiting load is gone: its thread was stopped, not left running.
}

TEST(HouseAdsLoadTest, ALoadThatFailsShowsNothing) {
  // The fixture is copied to a temporary folder because this test deletes the creative, which the
  // other tests still need.
  TempContent content({});
  std::filesystem::copy(kFixture, content.dir(), std::filesystem::copy_options::recursive);
  HouseAdKit kit2(content.dir(), "ads/house.json", 0.0f);
  TestEngine run(content.dir(), {}, RuntimePlatform::Desktop, &kit2);
  kit2.Attach(run.engine());
  std::filesystem::remove(content.dir() + "/ads/house.json");  // gone after the start-up check
  run->Boot(std::string("salida"));
  run.Frames(1);
  auto& ad = dynamic_cast<HouseInterstitial&>(*run.Object("Anuncio").Get<AdMobScript>().interstitial);
  // Waiting first makes the outcome certain; the frame after it is what reports the failure as an
  // event.
  ad.WaitForLoad();
  run.Frames(1);
  EXPECT_FALSE(ad.IsLoaded());
  // Fatal on purpose, since the next line indexes the third event.
  ASSERT_EQ(run.Events("ad").size(), 3u);
  EXPECT_EQ(run.Events("ad")[2]["what"], "failed");
  ad.Show();
  run.Frames(1);
  EXPECT_FALSE(kit2.showing());
}

TEST(NoAdsTest, RequestsButNeverLoadsAndTheSceneStillChanges) {
  NoAdKit kit;
  TestEngine t(kFixture, {}, RuntimePlatform::Desktop, &kit);
  kit.Attach(t.engine());
  t->Boot(std::string("salida"));
  t.Frames(1);
  t.Object("Cambiar").Get<Escenas>().Cambiar();
  t.Frames(300);
  EXPECT_EQ(t->sceneName(), "otra");
  std::vector<std::string> what;
  for (auto& e : t.Events("ad")) what.push_back(e["what"]);
  // The request and the load call are still recorded, but no "loaded" follows, and the exit above
  // reached "otra" without an ad.
  EXPECT_EQ(what, (std::vector<std::string>{"request", "load"}));
}

}  // namespace
}  // namespace pradera::house_ads_test
