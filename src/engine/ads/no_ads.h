#pragma once
// The offline kit: requests are made and traced, but no load ever finishes, so nothing is shown.
#include "engine/ads/engine_ad_kit.h"

namespace pradera {

class NoAdKit final : public EngineAdKit {
 public:
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
};

}  // namespace pradera
