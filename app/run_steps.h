#pragma once
// Steps shared by headless and window runs.
#include "engine/core/engine.h"
#include "options.h"

namespace pradera {

// Opens --scene (a name or a build index), else build index 0.
void BootFirstScene(Engine& engine, const Options& options);
// The --watch objects: their positions are traced every frame they are found.
class WatchedObjects {
 public:
  explicit WatchedObjects(const std::vector<std::string>& names) : names_(names), seen_(names.size(), false) {}
  void Trace(Engine& engine);
  // At the end of the run: a name no frame found is a mistyped one; false after saying so.
  bool ReportUnseen() const;

 private:
  std::vector<std::string> names_;
  std::vector<bool> seen_;
};

}  // namespace pradera
