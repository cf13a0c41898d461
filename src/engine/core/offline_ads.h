#pragma once
// The advertising kit of a machine without a network: loads never finish, nothing is shown.
#include "platform/ads.h"

namespace pradera {

class OfflineAdKit final : public AdKit {
 public:
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string&) override { return std::make_unique<Ad>(); }

 private:
  struct Ad final : InterstitialAd {
    void Load(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
  };
};

}  // namespace pradera
