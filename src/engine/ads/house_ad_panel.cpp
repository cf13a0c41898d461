#include "engine/ads/house_ad_panel.h"

#include "engine/core/engine.h"

namespace pradera {

void HouseAdPanel::Describe(Schema<HouseAdPanel>& s) {
  s.Field("closeButton", &HouseAdPanel::closeButton);
  s.Field("closeAfter", &HouseAdPanel::closeAfter);
  s.Method("Cerrar", &HouseAdPanel::Cerrar);
  // An advert that can never be closed would lock the child in.
  s.Check([](const HouseAdPanel& p) -> std::string { return p.closeButton.IsSet() ? "" : "the advert needs a closeButton"; });
}

void HouseAdPanel::Start() {
  auto& engine = static_cast<Engine&>(game());
  shownAt_ = engine.runTime();
  // The back key is the advert's while it is up: it closes it once the close button shows and
  // never reaches the scene below (whose back key may quit the app).
  engine.ClaimBackKey(gameObject().id());
}

void HouseAdPanel::Update() {
  if (static_cast<Engine&>(game()).BackReleasedForOwner() && closeShown_) {
    Cerrar();
    return;
  }
  if (closeShown_) return;
  // A small epsilon: frame times do not add up exactly.
  if (static_cast<Engine&>(game()).runTime() - shownAt_ + 1e-6 < closeAfter) return;
  closeShown_ = true;
  closeButton.SetActive(true);
}

void HouseAdPanel::Cerrar() {
  static_cast<Engine&>(game()).trace().Event("ad", {{"what", "closed"}});
  game().Remove(gameObject());
}

void RegisterAdComponents(ClassRegistry& registry) { registry.Add<HouseAdPanel>("HouseAdPanel"); }

}  // namespace pradera
