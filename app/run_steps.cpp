/*
 * Opens the first scene and follows the --watch objects through a run. seen_ runs parallel to
 * names_: Trace sets a flag once its object is found, and ReportUnseen, called after the last
 * frame, turns unset flags into messages and a failed run.
 */
#include "run_steps.h"

#include <cstdio>

#include "platform/rendering.h"

namespace pradera {

void BootFirstScene(Engine& e, const Options& o) {
  // A numeric --scene fills both fields ("7" and 7), so the index has to be tested before the
  // name.
  if (o.scene.empty()) e.Boot(0);
  else if (o.sceneIndex >= 0) e.Boot(o.sceneIndex);
  else e.Boot(o.scene);
}

void WatchedObjects::Trace(Engine& e) {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const std::string& name = names_[i];
    GameObject g = e.Find(name);
    // Not an error yet: the object may turn up in a later frame.
    if (!g) continue;
    seen_[i] = true;
    Vec3 p = g.transform().position();
    Vec3 f = g.transform().forward();
    nlohmann::json ev = {{"object", name}, {"position", {p.x, p.y, p.z}}, {"forward", {f.x, f.y, f.z}}};
    // The colour a watched object is drawn in, for checks of colour changes.
    if (auto* r = g.TryGet<MeshRenderer>()) {
      Color c = r->hasOwnMaterial() ? r->material().color : (r->sharedMaterial ? r->sharedMaterial->color : Color{});
      ev["color"] = {c.r, c.g, c.b, c.a};
    }
    e.trace().Event("pos", ev);
  }
}

bool WatchedObjects::ReportUnseen() const {
  bool all = true;
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (!seen_[i]) {
      std::fprintf(stderr, "pradera: --watch: no active object named '%s' in any frame of the run\n", names_[i].c_str());
      all = false;
    }
  return all;
}

}  // namespace pradera
