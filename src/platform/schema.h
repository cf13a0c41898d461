#pragma once
// Field schemas: each component class declares once, beside itself, the fields a scene may set
// and the methods that buttons and delayed calls may name.
//   static void Describe(Schema<Navidad>& s) { s.Field("gorro1", &Navidad::gorro1); ... }
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/ui.h"

namespace pradera {

// Reads one field value from the scene file; the engine implements it over its JSON. Each Read
// throws the loader's error (naming file and place) when the value has the wrong type.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  virtual void Read(int& v) = 0;
  virtual void Read(float& v) = 0;
  virtual void Read(bool& v) = 0;
  virtual void Read(std::string& v) = 0;
  virtual void Read(Vec2& v) = 0;
  virtual void Read(Vec3& v) = 0;
  virtual void Read(Color& v) = 0;
  virtual void Read(GameObject& v) = 0;
  virtual void Read(AudioClip& v) = 0;
  virtual void Read(Texture& v) = 0;
  virtual void Read(Material& v) = 0;
  virtual void Read(Mesh& v) = 0;
  virtual void Read(Template& v) = 0;
  virtual void Read(Sprite& v) = 0;
  virtual void Read(AnimClip& v) = 0;
  virtual void Read(ButtonAction& v) = 0;
  // Arrays: the element count, then each element read after Element(i).
  virtual std::size_t BeginArray() = 0;
  virtual void Element(std::size_t i) = 0;
  virtual void EndArray() = 0;
  [[noreturn]] virtual void Fail(const std::string& message) = 0;
  // The number of scenes in the build list, for fields that name a scene by index.
  virtual int SceneCount() const = 0;

  template <class T>
  void Read(std::vector<T>& v) {
    std::size_t n = BeginArray();
    v.assign(n, T{});
    for (std::size_t i = 0; i < n; ++i) {
      Element(i);
      Read(v[i]);
    }
    EndArray();
  }
  template <class T>
  void Read(ComponentRef<T>& v) {
    Read(v.object);
    if (v.object.IsSet() && !v.object.template TryGet<T>()) Fail("the object it names has no such component");
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, FieldReader&)> read;
};

struct ClassInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<void(Component&)>, std::less<>> methods;
  // Which handlers the class has of its own: the frame and the physics and tap dispatch call
  // only those.
  bool starts = true, updates = true, lateUpdates = true;
  bool triggerEnters = true, triggerExits = true, collisionEnters = true, tapReleases = true;
  // What the class is a kind of, asked as components are searched by type.
  mutable CastMemo casts;
  // Run once all fields of a loaded component are read; a non-empty result is a load error.
  std::vector<std::function<std::string(const Component&)>> checks;
  const FieldInfo* FindField(const std::string& n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

template <class T>
class Schema {
 public:
  explicit Schema(ClassInfo& info) : info_(info) {}
  template <class F, class Owner>
  Schema& Field(const char* name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    Unique(name, info_.FindField(name) != nullptr, "field");
    info_.fields.push_back({name, [member](Component& c, FieldReader& r) { r.Read(static_cast<T&>(c).*member); }});
    return *this;
  }
  // A number field with the range the content may give it (the loader names file and place).
  template <class F, class Owner>
  Schema& Field(const char* name, F Owner::*member, double min, double max) {
    static_assert(std::is_base_of_v<Owner, T> && std::is_arithmetic_v<F>);
    Unique(name, info_.FindField(name) != nullptr, "field");
    info_.fields.push_back({name, [member, min, max](Component& c, FieldReader& r) {
                              F v{};
                              r.Read(v);
                              if (!(v >= min && v <= max)) {
                                char range[64];
                                std::snprintf(range, sizeof range, "must be from %g to %g", min, max);
                                r.Fail(range);
                              }
                              static_cast<T&>(c).*member = v;
                            }});
    return *this;
  }
  // A build index of a scene, checked against the build list at load.
  template <class Owner>
  Schema& SceneIndex(const char* name, int Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    Unique(name, info_.FindField(name) != nullptr, "field");
    info_.fields.push_back({name, [member](Component& c, FieldReader& r) {
                              int v = 0;
                              r.Read(v);
                              if (v < 0 || v >= r.SceneCount())
                                r.Fail("no scene " + std::to_string(v) + " in the build list of " + std::to_string(r.SceneCount()));
                              static_cast<T&>(c).*member = v;
                            }});
    return *this;
  }
  // A rule over the whole loaded component: returns what is wrong, or "" when it holds.
  Schema& Check(std::function<std::string(const T&)> check) {
    info_.checks.push_back([check = std::move(check)](const Component& c) { return check(static_cast<const T&>(c)); });
    return *this;
  }
  // At most one of the class on an object: code finds the first, so a second would be ignored.
  Schema& OnePerObject() {
    info_.checks.push_back([](const Component& c) -> std::string {
      int n = 0;
      for (const auto& other : c.gameObject().data().components) n += &other->classInfo() == &c.classInfo();
      return n <= 1 ? "" : "an object carries at most one " + c.classInfo().name;
    });
    return *this;
  }
  // A field whose value goes through a setter (for members kept private).
  template <class F, class Owner>
  Schema& Setter(const char* name, void (Owner::*set)(F)) {
    static_assert(std::is_base_of_v<Owner, T>);
    Unique(name, info_.FindField(name) != nullptr, "field");
    info_.fields.push_back({name, [set](Component& c, FieldReader& r) {
                              std::decay_t<F> v{};
                              r.Read(v);
                              (static_cast<T&>(c).*set)(v);
                            }});
    return *this;
  }
  template <class Owner>
  Schema& Method(const char* name, void (Owner::*method)()) {
    static_assert(std::is_base_of_v<Owner, T>);
    Unique(name, info_.methods.count(name) != 0, "method");
    info_.methods[name] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
    return *this;
  }

 private:
  // A second declaration under the same name would silently replace the first.
  void Unique(const char* name, bool taken, const char* what) const {
    if (taken) throw std::logic_error("class " + info_.name + " declares the " + what + " '" + name + "' twice");
  }
  ClassInfo& info_;
};

// The set of component classes a scene file may name.
class ClassRegistry {
 public:
  template <class T>
  void Add(const char* name) {
    Add<T>(name, [](Schema<T>& s) { T::Describe(s); });
  }
  // For tests: a stand-in under the name of a class already registered.
  template <class T>
  void Replace(const char* name) {
    classes_.erase(name);
    Add<T>(name);
  }
  // For classes that keep their schema elsewhere (the engine's own components).
  template <class T, class Describe>
  void Add(const char* name, Describe describe) {
    // Registered twice, the second would silently replace the first.
    if (classes_.count(name)) throw std::logic_error(std::string("the component class '") + name + "' is registered twice");
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->make = [] { return std::make_unique<T>(); };
    // A class that does not override a handler names the base's member, of the base's type.
    info->starts = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    info->updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info->lateUpdates = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    info->triggerEnters = !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>;
    info->triggerExits = !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>;
    info->collisionEnters = !std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
    info->tapReleases = !std::is_same_v<decltype(&T::OnTapRelease), void (Component::*)()>;
    Schema<T> schema(*info);
    describe(schema);
    classes_[name] = std::move(info);
  }
  const ClassInfo* Find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
  }
  const std::map<std::string, std::unique_ptr<ClassInfo>>& all() const { return classes_; }

 private:
  std::map<std::string, std::unique_ptr<ClassInfo>> classes_;
};

}  // namespace pradera
