#pragma once
// On the vehicle: driving into a farm animal wrecks it (the bull's touch is the rules' own).
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Muge_destroy : public Component {
 public:
  GameObject tractor;
  Template destruido;

  static void Describe(Schema<Muge_destroy>& s);

  void OnTriggerEnter(Collider& other) override;
  void Destruir();
};

}  // namespace pradera
