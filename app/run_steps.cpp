#include "run_steps.h"

#include <cstdlib>

#include "platform/rendering.h"

namespace pradera {

void BootFirstScene(Engine& e, const Options& o) {
  if (o.scene.empty()) {
    e.Boot(0);
    return;
  }
  char* end = nullptr;
  long index = std::strtol(o.scene.c_str(), &end, 10);
  if (*end == '\0') e.Boot(static_cast<int>(index));
  else e.Boot(o.scene);
}

void TraceWatched(Engine& e, const Options& o) {
  for (const std::string& name : o.watch) {
    GameObject g = e.Find(name);
    if (!g) continue;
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

}  // namespace pradera
