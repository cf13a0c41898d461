#pragma once
// Requests one interstitial advert when its scene starts and shows it when asked, only if the
// advertising kit says it has loaded.
#include <memory>

#include "platform/ads.h"
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class AdMobScript : public Component {
 public:
  AdMobScript();

  std::unique_ptr<InterstitialAd> interstitial;
  AdRequest request;

  static void Describe(Schema<AdMobScript>& s);

  void Start() override;
  void ShowInterstitial();
};

}  // namespace pradera
