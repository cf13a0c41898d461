#include "shell/ad_mob_script.h"

#include <string>

#include "platform/game.h"

// Build settings; the defaults keep a plain compile working.
#ifndef PRADERA_AD_CONTENT_RATING
#define PRADERA_AD_CONTENT_RATING "T"
#endif

namespace pradera {

AdMobScript::AdMobScript()
    : request(AdRequestBuilder()
                  .AddExtra("tag_for_under_age_of_consent", "true")
                  .AddExtra("max_ad_content_rating", PRADERA_AD_CONTENT_RATING)
                  .Build()) {}

// Nothing is scene-configured: the ad unit comes from the build.
void AdMobScript::Describe(Schema<AdMobScript>&) {}

void AdMobScript::Start() {
  interstitial = game().ads().CreateInterstitial(game().adUnitId());
  interstitial->Load(request);
}

void AdMobScript::ShowInterstitial() {
  InterstitialAd& ad = Require(interstitial.get(), "interstitial of AdMobScript");
  if (ad.IsLoaded()) ad.Show();
}

}  // namespace pradera
