#include "driving/register_driving.h"

namespace pradera {

void RegisterDrivingComponents(ClassRegistry& registry) {
  (void)registry;
}

}  // namespace pradera
