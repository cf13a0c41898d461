#pragma once
// The root of the house advert's panel: it reveals the close button after `closeAfter` seconds
// of run time (so a paused game does not keep the advert up) and closes on that button.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class HouseAdPanel : public Component {
 public:
  GameObject closeButton;  // built hidden
  float closeAfter = 3;

  static void Describe(Schema<HouseAdPanel>& s);

  void Start() override;
  void Update() override;
  void Cerrar();

  bool closeShown() const { return closeShown_; }

 private:
  double shownAt_ = 0;
  bool closeShown_ = false;
};

// Engine-side classes the advert templates use.
void RegisterAdComponents(ClassRegistry& registry);

}  // namespace pradera
