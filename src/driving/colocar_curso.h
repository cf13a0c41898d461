#pragma once
// The course placement of the ramps mode: the course is cloned high above the field and the
// spawn point and the vehicles (hidden ones too) go to its start marker "chek01".
#include <initializer_list>

#include "platform/assets.h"
#include "platform/game_object.h"

namespace pradera {

class Game;

inline constexpr Vec3 kLugarCurso{200.0f, 30.0f, 200.0f};

// The two steps of a placement: the clone, then the objects moved to the start of that course.
// The start is looked for in the new course only: the courses placed before stay, each with
// its own "chek01". Stops (throws) at the first object it cannot move.
GameObject ClonarCurso(Game& game, const Template& curso);
void LlevarAlInicio(GameObject curso, std::initializer_list<GameObject> moved);

// Both steps; returns the clone.
GameObject ColocarCurso(Game& game, const Template& curso, std::initializer_list<GameObject> moved);

}  // namespace pradera
