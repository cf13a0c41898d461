#pragma once
// Content assets by name, read once from the content folder and shared.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/ui.h"

namespace pradera {

class AssetLibrary {
 public:
  explicit AssetLibrary(std::string contentDir);

  const std::string& contentDir() const { return dir_; }
  const std::vector<std::string>& buildList() const { return build_; }
  int BuildIndex(const std::string& sceneName) const;  // -1 when not in the build list

  // Each throws ContentError when the asset is unknown or its file is bad; `from` names the
  // file and place that asked for it.
  AudioClip Clip(const std::string& name, const std::string& from);
  Texture Tex(const std::string& name, const std::string& from);
  Material Mat(const std::string& name, const std::string& from);
  Material InlineMaterial(const nlohmann::json& j, const std::string& file, const std::string& place);
  Mesh MeshAsset(const std::string& name, const std::string& from);
  Template Templ(const std::string& name, const std::string& from);
  // Templates a scene load has built once as a check (see SceneLoader).
  bool TemplateChecked(const TemplateData& t) const { return checkedTemplates_.count(&t) != 0; }
  void MarkTemplateChecked(const TemplateData& t) { checkedTemplates_.insert(&t); }
  Sprite Icon(const std::string& name, const std::string& from);
  AnimClip Anim(const std::string& name, const std::string& from);

  // A whole JSON file under the content folder; throws ContentError for a missing or malformed file.
  std::shared_ptr<const nlohmann::json> Json(const std::string& relativePath, const std::string& from);
  std::string PathOf(const std::string& relativePath) const { return dir_ + "/" + relativePath; }

 private:
  // The asset's file relative to the content folder; ContentError when the name is bad or unknown.
  std::string Locate(const char* folder, const char* kind, const std::string& name, const std::string& from) const;

  std::string dir_;
  std::vector<std::string> build_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> json_;
  std::map<std::string, AudioClip> clips_;
  std::map<std::string, Texture> textures_;
  std::map<std::string, Material> materials_;
  std::map<std::string, Mesh> meshes_;
  std::map<std::string, Template> templates_;
  std::set<const TemplateData*> checkedTemplates_;
  std::map<std::string, Sprite> icons_;
  std::map<std::string, AnimClip> anims_;
};

// Content values; each throws ContentError naming the file and place.
float ReadNumber(const nlohmann::json& v, const std::string& file, const std::string& place);
// A colour: [r, g, b], [r, g, b, a] or "#rrggbb".
Color ReadColor(const nlohmann::json& v, const std::string& file, const std::string& place);
Vec3 ReadVec3(const nlohmann::json& v, const std::string& file, const std::string& place);

}  // namespace pradera
