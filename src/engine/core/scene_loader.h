#pragma once
// Builds scene objects from scene and template files in two phases: first every object and
// component, then every field (so references can name any object of the file); the engine then
// runs the creation and enable points.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/handle.h"

namespace pradera {

class Engine;
class Component;

class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine) : engine_(engine) {}
  // Creates the scene's objects and settings and awakens them; throws ContentError.
  void LoadScene(const std::string& name);
  // Creates a template's object tree (not yet awakened); throws ContentError.
  ObjectId Instantiate(const TemplateData& t);

 private:
  struct PendingFields {
    Component* component;
    const nlohmann::json* json;
    std::string file;
    std::string place;  // object path and component, for errors
    ObjectId base;      // where relative paths start; unset: the scene's top level
  };
  ObjectId Build(const nlohmann::json& j, ObjectId parent, const std::string& file, const std::string& path, ObjectId base, int depth,
                 const std::string& defaultName = "Object");
  void AddContent(const nlohmann::json& j, ObjectId self, const std::string& file, const std::string& path, ObjectId base, int depth);
  void FillFields();
  void Discard();

  Engine& engine_;
  std::vector<ObjectId> roots_;
  std::vector<ObjectId> created_;
  std::vector<PendingFields> pending_;
  std::vector<std::shared_ptr<const nlohmann::json>> keepAlive_;
  friend class JsonFieldReader;
};

}  // namespace pradera
