#include "driving/agente.h"

namespace pradera {

void Agente::Start() {
  agente = ComponentRef<NavMeshAgent>(gameObject());
  agente.get();  // no agent on the chaser: reported here
}

// A target gone or never set stops here, so the agent keeps its last destination.
void Agente::Update() { agente->SetDestination(destino.transform().position()); }

}  // namespace pradera
