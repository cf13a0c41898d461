#pragma once
// An advertising kit for tests: records what the components ask and answers "loaded" as told.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace pradera::testing {

class FakeAdKit final : public AdKit {
 public:
  bool loaded = false;  // what IsLoaded answers
  std::vector<std::string> units;
  std::vector<AdRequest> requests;
  int shows = 0;

  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override {
    units.push_back(adUnitId);
    return std::make_unique<Ad>(*this);
  }

 private:
  struct Ad final : InterstitialAd {
    explicit Ad(FakeAdKit& k) : kit(k) {}
    void Load(const AdRequest& request) override { kit.requests.push_back(request); }
    bool IsLoaded() const override { return kit.loaded; }
    void Show() override { ++kit.shows; }
    FakeAdKit& kit;
  };
};

}  // namespace pradera::testing
