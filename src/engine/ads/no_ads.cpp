/*
 * Interstitials here trace a request and then a load event on every Load, but keep no load state,
 * so IsLoaded stays false and Show has nothing to do.
 */
#include "engine/ads/no_ads.h"

namespace pradera {

namespace {

class NoInterstitial final : public InterstitialAd {
 public:
  NoInterstitial(const NoAdKit& kit, std::string unit) : kit_(kit), unit_(std::move(unit)) {}
  void Load(const AdRequest& request) override {
    kit_.TraceRequest(unit_, request);
    kit_.TraceAd("load", {{"unit", unit_}});
  }
  bool IsLoaded() const override { return false; }
  void Show() override {}

 private:
  // Held by reference, so the kit must outlive the interstitials it creates.
  const NoAdKit& kit_;
  std::string unit_;
};

}  // namespace

std::unique_ptr<InterstitialAd> NoAdKit::CreateInterstitial(const std::string& adUnitId) {
  return std::make_unique<NoInterstitial>(*this, adUnitId);
}

}  // namespace pradera
