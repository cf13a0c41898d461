#pragma once
// Builds scene objects from scene and template files in two phases: first every object and
// component, then every field (so references can name any object of the file); the engine then
// runs the creation and enable points.
#include <set>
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
  // Creates the scene's objects and settings and awakens them; throws ContentError. Every
  // template the scene can clone (and those they can clone) is checked first, so a bad one
  // ends the load instead of failing at each clone in play.
  void LoadScene(const std::string& name);
  // Creates a template's object tree (not yet awakened); throws ContentError.
  ObjectId Instantiate(const TemplateData& t);

 private:
  struct PendingFields {
    Component* component;
    const nlohmann::json* json;
    const std::string* file;  // shared by the file's components, in files_
    ObjectId base;            // where relative paths start; unset: the scene's top level
  };
  // A template a field names, and that field's file and place.
  struct Reached {
    Template templ;
    std::string from;
  };
  ObjectId Build(const nlohmann::json& j, ObjectId parent, const std::string& file, const std::string& path, ObjectId base, int depth,
                 const std::string& defaultName = "Object");
  void AddContent(const nlohmann::json& j, ObjectId self, const std::string& file, const std::string& path, ObjectId base, int depth);
  void FillFields();
  void CheckReachedTemplates();
  void Discard();
  const std::string& Intern(std::string file) { return *files_.insert(std::move(file)).first; }
  // The object path and class of a component, built only for an error: a copy per component
  // would cost the path's length times the component count.
  std::string PlaceOf(const Component& c) const;

  Engine& engine_;
  bool probe_ = false;            // made only to be checked, then dropped
  bool checksTemplates_ = false;  // a scene load or a probe: notes the templates fields name
  std::vector<ObjectId> roots_;
  std::vector<ObjectId> created_;
  std::vector<PendingFields> pending_;
  std::set<std::string> files_;
  std::vector<Reached> reached_;
  std::vector<std::shared_ptr<const nlohmann::json>> keepAlive_;
  friend class JsonFieldReader;
};

}  // namespace pradera
