/*
 * Clones a course at a fixed place, searches that clone for its start marker and gives the
 * marker's position and rotation to the objects passed in.
 */
#include "driving/colocar_curso.h"

#include "platform/game.h"

namespace pradera {
namespace {

// Depth first, the object itself included. An inactive object ends the search of its whole branch,
// so a marker below it is not found; no match gives an empty GameObject.
GameObject FindActiveBelow(GameObject o, std::string_view name) {
  if (!o.activeSelf()) return {};
  if (o.name() == name) return o;
  Transform t = o.transform();
  for (int i = 0; i < t.childCount(); ++i)
    if (GameObject found = FindActiveBelow(t.GetChild(i), name)) return found;
  return {};
}

}  // namespace

GameObject ClonarCurso(Game& game, const Template& curso) { return game.Clone(curso, kLugarCurso, Quat(1, 0, 0, 0)); }

void LlevarAlInicio(GameObject curso, std::initializer_list<GameObject> moved) {
  // Found before the loop, so a course without a marker throws with nothing moved.
  GameObject start = FindActiveBelow(curso, "chek01");
  if (!start) ThrowMissing("no active 'chek01' in the course '" + curso.name() + "'");
  for (const GameObject& o : moved) {
    o.transform().SetPosition(start.transform().position());
    o.transform().SetRotation(start.transform().rotation());
  }
}

GameObject ColocarCurso(Game& game, const Template& curso, std::initializer_list<GameObject> moved) {
  GameObject clone = ClonarCurso(game, curso);
  LlevarAlInicio(clone, moved);
  return clone;
}

}  // namespace pradera
