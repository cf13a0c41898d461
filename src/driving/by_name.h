#pragma once
// Reaching components of other helpers' classes without including them: by class name, the way
// the scene file names them, and their methods by the names their schemas register.
#include <string_view>

#include "platform/component.h"

namespace pradera::driving {

// The first component of that class on the object; throws MissingReference when there is none.
Component& ComponentNamed(GameObject object, std::string_view className);
// The same, or null.
Component* FindNamed(GameObject object, std::string_view className);
// Calls a by-name method of that component.
void CallNamed(GameObject object, std::string_view className, std::string_view method);

// Switches the first collider of the object on or off.
void EnableCollider(GameObject object, bool on);

}  // namespace pradera::driving
