#pragma once
// Assets shared by scene objects: sound clips, textures, materials, meshes and templates.
// Each is a shared handle; an empty one (a scene field left unset) throws when used.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/missing.h"

namespace pradera {

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::shared_ptr<T> p) : p_(std::move(p)) {}
  bool IsSet() const { return p_ != nullptr; }
  explicit operator bool() const { return IsSet(); }
  T& get() const {
    if (!p_) ThrowMissing(T::kKind);
    return *p_;
  }
  T* operator->() const { return &get(); }
  const std::shared_ptr<T>& shared() const { return p_; }
  bool operator==(const AssetRef& o) const { return p_ == o.p_; }

 private:
  std::shared_ptr<T> p_;
};

// A synthesised sound. The samples are made by the audio device; the engine knows the length.
struct ClipData {
  static constexpr const char* kKind = "sound clip";
  std::string name;
  float length = 0;                  // seconds
  std::shared_ptr<const void> definition;  // parsed sound definition, for the audio device
};
using AudioClip = AssetRef<ClipData>;

struct TextureData {
  static constexpr const char* kKind = "texture";
  std::string name;
  std::shared_ptr<const void> definition;  // parsed texture definition, for the renderer
};
using Texture = AssetRef<TextureData>;

struct MeshData {
  static constexpr const char* kKind = "mesh";
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;
  Vec3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
  std::uint64_t version = 0;  // bumped whenever the vertices change, so the renderer re-uploads
  void RecalculateBounds();
  void RecalculateNormals();
};
using Mesh = AssetRef<MeshData>;

struct MaterialData {
  static constexpr const char* kKind = "material";
  std::string name;
  std::string shader = "Bumped Specular";
  Color color{1, 1, 1, 1};
  Texture mainTexture;
  Vec2 mainTextureScale{1, 1};  // repeats of the texture across the mesh's uv square
  std::map<std::string, Color> colors;  // named colour properties, such as "_Tint"
  void SetColor(const std::string& property, Color c) { colors[property] = c; }
  Color GetColor(const std::string& property) const {
    auto it = colors.find(property);
    return it == colors.end() ? Color{} : it->second;
  }
};
using Material = AssetRef<MaterialData>;

// A shader looked up by name.
struct Shader {
  std::string name;
  bool IsSet() const { return !name.empty(); }
};

// A stored object tree that code clones into the scene.
struct TemplateData {
  static constexpr const char* kKind = "template";
  std::string name;
  std::shared_ptr<const void> definition;  // parsed object tree, for the scene loader
};
using Template = AssetRef<TemplateData>;

}  // namespace pradera
