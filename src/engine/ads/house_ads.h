#pragma once
// The house kit: a load reads a local creative from content/ads/ on a background thread and counts
// as finished a short delay later on the run's clock (so scripted runs see the same thing every
// time); showing it clones a full-screen panel over the game (over the next scene when the
// scene is changing), whose close button appears after a few seconds in a corner.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/engine_ad_kit.h"
#include "engine/ads/house_creative.h"
#include "platform/game_object.h"

namespace pradera {

class HouseAdKit;

// What the loading thread and the main thread share about one load.
struct HouseLoad {
  std::mutex mutex;
  std::condition_variable_any wake;
  bool done = false;      // the thread has read the file
  double dueAt = 0;       // run time from which the load counts as finished
  std::optional<HouseCreative> creative;  // set when the load succeeded
  std::string error;
  bool reported = false;  // main thread only: `loaded` (or `failed`) traced
};

class HouseInterstitial final : public InterstitialAd {
 public:
  HouseInterstitial(HouseAdKit& kit, std::string adUnitId) : kit_(kit), unit_(std::move(adUnitId)) {}
  ~HouseInterstitial() override;  // stops and joins a load still waiting

  void Load(const AdRequest& request) override;
  bool IsLoaded() const override;
  void Show() override;

  // For tests: block until the background read has ended (the delay still counts).
  void WaitForLoad();
  bool shown() const { return shown_; }

 private:
  HouseAdKit& kit_;
  std::string unit_;
  std::shared_ptr<HouseLoad> load_;
  std::thread thread_;
  bool shown_ = false;
};

class HouseAdKit final : public EngineAdKit {
 public:
  // `creativeFile` is relative to the content folder; it is checked here (ContentError if bad).
  HouseAdKit(std::string contentDir, std::string creativeFile = "ads/house.json", float loadDelay = 0.4f);

  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  void Attach(Engine& engine) override;  // checks that the panel template exists
  void EndOfFrame() override;

  // Observable state.
  bool showing() const { return panel_.IsSet(); }
  GameObject panel() const { return panel_; }
  const HouseCreative& creative() const { return creative_; }

  // Used by HouseInterstitial.
  const std::string& creativePath() const { return creativePath_; }
  float loadDelay() const { return loadDelay_; }
  void Track(const std::shared_ptr<HouseLoad>& load) { loads_.push_back(load); }
  void ReportIfDone(HouseLoad& load);
  // True once the load's delay has passed on the run clock; then waits for the read to end.
  bool Finished(HouseLoad& load);
  double runTime() const;
  void QueueShow(const HouseCreative& creative) { pending_ = creative; }

 private:
  void Present(const HouseCreative& creative);

  std::string contentDir_;
  std::string creativePath_;
  float loadDelay_;
  HouseCreative creative_;
  std::vector<std::weak_ptr<HouseLoad>> loads_;
  std::optional<HouseCreative> pending_;
  GameObject panel_;
};

}  // namespace pradera
