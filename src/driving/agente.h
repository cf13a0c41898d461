#pragma once
// A chaser: steers its navigation agent towards the shared chase target every frame.
#include "platform/component.h"
#include "platform/navigation.h"
#include "platform/schema.h"
#include "state/game_state.h"

namespace pradera {

class Agente : public Component, public state::Agente {
 public:
  ComponentRef<NavMeshAgent> agente;

  static void Describe(Schema<Agente>&) {}

  void Start() override;
  void Update() override;
};

}  // namespace pradera
