/*
 * Builds scenes and template clones from JSON in two passes. Build and AddContent first create the
 * objects and attach their components, queueing each component's JSON in `pending_`; FillFields
 * then sets the fields through a JsonFieldReader, when paths can reach objects that stand later in
 * the file. A scene load also test-builds the templates its fields name, and only then applies the
 * scene settings and awakens the roots. A failure on the way discards what this loader created.
 * The JSON stays in `keepAlive_` because the queue points into it.
 */
#include "engine/core/scene_loader.h"

#include <set>

#include "engine/core/content_error.h"
#include "engine/core/content_limits.h"
#include "engine/core/engine.h"
#include "platform/schema.h"

namespace pradera {

// Feeds one JSON field to a component's typed reader. The top of `stack_` is the value being read,
// and the frames below it say where it lies, for error messages. It holds references to the key,
// the file name and the queue entry, so it must not outlive the FillFields step that makes it.
class JsonFieldReader final : public FieldReader {
 public:
  JsonFieldReader(SceneLoader& loader, const SceneLoader::PendingFields& p, const std::string& key, const nlohmann::json& value)
      : loader_(loader), engine_(loader.engine_), pending_(p), key_(key), file_(*p.file), base_(p.base) {
    stack_.push_back({&value, kWhole});
  }

  void Read(int& v) override {
    // A number written as 1.0 is refused too, since the parser stores it as a float.
    if (!cur().is_number_integer()) Fail("expected a whole number");
    const auto i = cur().get<long long>();
    // Unsigned values are compared as unsigned: 18446744073709551615 would turn into -1 as a long
    // long and pass the range test.
    if (cur().is_number_unsigned() ? cur().get<unsigned long long>() > 2147483647ULL : (i < -2147483648LL || i > 2147483647LL))
      Fail("the number is too large");
    v = static_cast<int>(i);
  }
  void Read(float& v) override { v = ReadNumber(cur(), file_, place()); }
  void Read(bool& v) override {
    if (!cur().is_boolean()) Fail("expected true or false");
    v = cur().get<bool>();
  }
  void Read(std::string& v) override {
    if (!cur().is_string()) Fail("expected a string");
    v = cur().get<std::string>();
  }
  void Read(Vec2& v) override {
    if (!cur().is_array() || cur().size() != 2 || !cur()[0].is_number() || !cur()[1].is_number()) Fail("expected [x, y]");
    v = Vec2(ReadNumber(cur()[0], file_, place()), ReadNumber(cur()[1], file_, place()));
  }
  void Read(Vec3& v) override { v = ReadVec3(cur(), file_, place()); }
  void Read(Color& v) override { v = ReadColor(cur(), file_, place()); }
  void Read(GameObject& v) override {
    // An explicit null clears the handle, while a path that leads nowhere is an error.
    if (cur().is_null()) {
      v = {};
      return;
    }
    if (!cur().is_string()) Fail("expected an object path");
    ObjectId id = ResolvePath(cur().get<std::string>());
    if (id.generation == 0) Fail("no object at path '" + cur().get<std::string>() + "'");
    v = engine_.Handle(id);
  }
  void Read(AudioClip& v) override { v = Asset<AudioClip>(&AssetLibrary::Clip); }
  void Read(Texture& v) override { v = Asset<Texture>(&AssetLibrary::Tex); }
  void Read(Material& v) override {
    if (cur().is_object()) v = engine_.assets().InlineMaterial(cur(), file_, place());
    else v = Asset<Material>(&AssetLibrary::Mat);
  }
  void Read(Mesh& v) override { v = Asset<Mesh>(&AssetLibrary::MeshAsset); }
  void Read(Template& v) override {
    v = Asset<Template>(&AssetLibrary::Templ);
    // Notes the template and where it was named, so CheckReachedTemplates can test it and say who
    // asked for it.
    if (v && loader_.checksTemplates_) loader_.reached_.push_back({v, file_ + ": " + place()});
  }
  void Read(Sprite& v) override { v = Asset<Sprite>(&AssetLibrary::Icon); }
  void Read(AnimClip& v) override { v = Asset<AnimClip>(&AssetLibrary::Anim); }
  // The target, its component and the method are checked at load, so a misspelt name fails here
  // and not at the press of the button. The component may stand later in the file than the button,
  // as components are attached before fields are read.
  void Read(ButtonAction& v) override {
    const auto& j = cur();
    if (!j.is_object() || !j.contains("target") || !j.contains("component") || !j.contains("method") ||
        !j["target"].is_string() || !j["component"].is_string() || !j["method"].is_string())
      Fail("expected {\"target\": path, \"component\": class, \"method\": name}");
    for (auto& [k, value] : j.items())
      if (k != "target" && k != "component" && k != "method" && k != "comment") Fail("unknown key '" + Clipped(k) + "' (target, component, method)");
    ObjectId id = ResolvePath(j["target"].get<std::string>());
    if (id.generation == 0) Fail("no object at path '" + j["target"].get<std::string>() + "'");
    v.target = engine_.Handle(id);
    v.component = j["component"].get<std::string>();
    v.method = j["method"].get<std::string>();
    const ClassInfo* cls = nullptr;
    for (auto& c : engine_.Resolve(id)->components)
      if (c->classInfo().name == v.component) cls = &c->classInfo();
    if (!cls) Fail("'" + j["target"].get<std::string>() + "' has no component " + v.component);
    if (!cls->methods.count(v.method)) Fail(v.component + " has no button action '" + v.method + "'");
  }
  // Pushes the array once more as the frame its elements are taken from. For [5, 7] the stack is
  // whole, array; Element(0) adds 5, Element(1) replaces it with 7, and EndArray takes off both 7
  // and the array.
  std::size_t BeginArray() override {
    if (!cur().is_array()) Fail("expected an array");
    stack_.push_back({&cur(), kWhole});
    return cur().size();
  }
  void Element(std::size_t i) override {
    if (inElement_) stack_.pop_back();
    // A copy, because push_back may move the stack's storage. The index must be below the size
    // BeginArray returned, as the lookup is not range-checked.
    const Frame arr = stack_.back();
    stack_.push_back({&(*arr.value)[i], i});
    inElement_ = true;
  }
  void EndArray() override {
    if (inElement_) stack_.pop_back();
    inElement_ = false;
    stack_.pop_back();
  }
  [[noreturn]] void Fail(const std::string& message) override { throw ContentError(file_, place(), message); }
  int SceneCount() const override { return static_cast<int>(engine_.assets().buildList().size()); }

 private:
  // Marks a frame that is not an array element, so place() prints no index for it.
  static constexpr std::size_t kWhole = static_cast<std::size_t>(-1);
  struct Frame {
    const nlohmann::json* value;
    std::size_t index;  // in the array above, or kWhole
  };
  const nlohmann::json& cur() const { return *stack_.back().value; }
  // Built when asked (for an error or an asset's "asked by"), never per field read.
  std::string place() const {
    // Gives, for example, "Door/Lever Switch.targets[1]": object path, class, field, then the
    // element.
    std::string at = loader_.PlaceOf(*pending_.component) + "." + key_;
    for (const Frame& f : stack_)
      if (f.index != kWhole) at += "[" + std::to_string(f.index) + "]";
    return at;
  }

  // Shared by the asset kinds: null gives an empty handle, a string goes to the library's getter
  // along with the place that asked for it.
  template <class R>
  R Asset(R (AssetLibrary::*get)(const std::string&, const std::string&)) {
    if (cur().is_null()) return R();
    if (!cur().is_string()) Fail("expected an asset name");
    return (engine_.assets().*get)(cur().get<std::string>(), file_ + ": " + place());
  }

  ObjectId Child(ObjectId parent, const std::string& name) {
    SceneObject* p = engine_.Resolve(parent);
    if (!p) return {};
    // Among children of the same name the first one wins.
    for (ObjectId c : p->children)
      if (SceneObject* o = engine_.Resolve(c); o && o->name == name) return c;
    return {};
  }

  // Follows names parted by slashes and returns an empty id when a step fails. In a scene, where
  // there is no base, "Door/Lever" looks for Door among the roots; inside a template the first
  // name is already a child of the base. "." means the base itself.
  ObjectId ResolvePath(const std::string& path) {
    if (path == ".") return base_;
    ObjectId at = base_;
    std::size_t start = 0;
    bool first = true;
    // `<=` gives a trailing slash one more turn: "Door/" ends with an empty part and is refused,
    // not read as "Door".
    while (start <= path.size()) {
      std::size_t slash = path.find('/', start);
      std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      if (part.empty()) return {};
      if (first && base_.generation == 0) {
        at = {};
        for (ObjectId r : loader_.roots_)
          if (SceneObject* o = engine_.Resolve(r); o && o->name == part) {
            at = r;
            break;
          }
      } else {
        at = Child(at, part);
      }
      if (at.generation == 0) return {};
      first = false;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return at;
  }

  SceneLoader& loader_;
  Engine& engine_;
  const SceneLoader::PendingFields& pending_;
  const std::string& key_;
  const std::string& file_;
  ObjectId base_;
  std::vector<Frame> stack_;
  bool inElement_ = false;
};

namespace {
const std::set<std::string> kObjectKeys = {"name", "tag", "active", "position", "rotation", "scale",
                                           "include", "components", "children", "comment"};
// Roots are at depth 0 and depth 64 is still allowed. Includes add to the depth as well, which is
// what ends a cycle of them.
constexpr int kMaxDepth = 64;

// Names and tags are short words; a long one would be copied into every path below it.
const std::string& ShortString(const nlohmann::json& v, const std::string& file, const std::string& place, const char* what) {
  if (!v.is_string() || v.get_ref<const std::string&>().empty())
    throw ContentError(file, place, std::string(what) + " must be a non-empty string");
  const auto& s = v.get_ref<const std::string&>();
  if (s.size() > kMaxNameBytes)
    throw ContentError(file, place, std::string(what) + " is longer than " + std::to_string(kMaxNameBytes) + " bytes");
  return s;
}
}  // namespace

void SceneLoader::LoadScene(const std::string& name) {
  // Must be set before FillFields, where the template fields look at it.
  checksTemplates_ = true;
  const std::string rel = "scenes/" + name + ".json";
  auto j = engine_.assets().Json(rel, "");
  keepAlive_.push_back(j);
  // The queue entries keep a pointer to this string, so it has to outlast the call.
  const std::string& file = Intern(engine_.assets().PathOf(rel));
  if (!j->is_object()) throw ContentError(file, "", "a scene must be an object with \"objects\"");
  Material sky;
  // Used when the scene leaves these keys out. The settings wait in locals until the load has
  // succeeded, so a failed one does not change the engine's.
  Color fog{0.8f, 0.9f, 1, 1}, ambient{0.5f, 0.5f, 0.55f, 1};
  try {
    for (auto& [k, v] : j->items()) {
      if (k == "objects") {
        if (!v.is_array()) throw ContentError(file, "objects", "expected an array of objects");
        for (std::size_t i = 0; i < v.size(); ++i) roots_.push_back(Build(v[i], {}, file, "", {}, 0));
      } else if (k == "sky") {
        sky = v.is_object() ? engine_.assets().InlineMaterial(v, file, "sky") : engine_.assets().Mat(v.is_string() ? v.get<std::string>() : "", file + ": sky");
      } else if (k == "fog") {
        fog = ReadColor(v, file, "fog");
      } else if (k == "ambient") {
        ambient = ReadColor(v, file, "ambient");
      } else if (k != "comment") {
        throw ContentError(file, Clipped(k), "unknown scene key");
      }
    }
    // Only now are all the roots built, so a field in the first object can name the last one.
    FillFields();
    CheckReachedTemplates();
  } catch (const nlohmann::json::exception& e) {
    // The handlers drop the half-built objects before the error goes on. Errors of the JSON
    // library and lack of memory become ContentErrors that name the file; others pass unchanged.
    Discard();
    throw ContentError(file, "", std::string("bad value: ") + e.what());
  } catch (const std::bad_alloc&) {
    Discard();
    throw ContentError(file, "", "out of memory while building its objects");
  } catch (...) {
    Discard();
    throw;
  }
  engine_.SetSceneSettings(sky, fog, ambient);
  // Comes last, so an object that wakes finds the whole scene built and its fields filled.
  for (ObjectId r : roots_) engine_.Awaken(r);
}

// Builds one clone and returns its root without awakening it; that is left to the caller.
ObjectId SceneLoader::Instantiate(const TemplateData& t) {
  auto j = std::static_pointer_cast<const nlohmann::json>(t.definition);
  keepAlive_.push_back(j);
  const std::string& file = Intern(engine_.assets().PathOf("templates/" + t.name + ".json"));
  ObjectId root;
  try {
    // The clone takes the template's name when its root has none.
    root = Build(j->at("object"), {}, file, "", {}, 0, t.name);
    // Paths inside a template start at its root.
    for (auto& p : pending_)
      if (p.base.generation == 0) p.base = root;
    // Each queue entry has a base by now: the clone's root, or the including object for content
    // that came through an include.
    FillFields();
  } catch (const nlohmann::json::exception& e) {
    Discard();
    throw ContentError(file, "", std::string("bad value: ") + e.what());
  } catch (const std::bad_alloc&) {
    Discard();
    throw ContentError(file, "", "out of memory while building its objects");
  } catch (...) {
    Discard();
    throw;
  }
  return root;
}

void SceneLoader::CheckReachedTemplates() {
  // Each template is built as a clone would be, then dropped; a template's validity does not
  // depend on the scene (its paths start at its root), so each is checked once per run.
  std::vector<std::string> problems;
  std::set<const TemplateData*> seen;
  for (std::size_t i = 0; i < reached_.size(); ++i) {  // grows as the checked ones name more
    const TemplateData& t = reached_[i].templ.get();
    // `seen` also covers templates that failed and so were never marked, which reports a faulty
    // one once however many fields name it. It also ends cycles where two templates name each
    // other.
    if (!seen.insert(&t).second || engine_.assets().TemplateChecked(t)) continue;
    SceneLoader probe(engine_);
    // The probe notes the templates its own fields name but does not check them itself; they join
    // this loop's list below, so there is no recursion.
    probe.probe_ = probe.checksTemplates_ = true;
    try {
      probe.Instantiate(t);
    } catch (const ContentError& e) {
      problems.push_back(std::string(e.what()) + " (a template cloned by " + reached_[i].from + ")");
      // Instantiate has already discarded the probe's objects when it throws, so the drop below is
      // for successful builds only.
      continue;
    }
    engine_.DropUnawakened(probe.created_);
    engine_.assets().MarkTemplateChecked(t);
    for (Reached& r : probe.reached_) reached_.push_back(std::move(r));
  }
  if (problems.empty()) return;
  std::string all = problems[0];
  for (std::size_t i = 1; i < problems.size(); ++i) all += "\n" + problems[i];
  // Throws once with the problems found, one to a line, so an author can mend several templates
  // after a single run.
  throw ContentError(all);
}

// Makes one object with its subtree and returns its id. `path` grows with the names for error
// messages, while `base` is where the components' field paths will start.
ObjectId SceneLoader::Build(const nlohmann::json& j, ObjectId parent, const std::string& file, const std::string& parentPath,
                            ObjectId base, int depth, const std::string& defaultName) {
  if (!j.is_object()) throw ContentError(file, parentPath.empty() ? "objects" : parentPath, "an object must be a JSON object");
  const std::string& name = j.contains("name") ? ShortString(j["name"], file, parentPath, "an object's name") : defaultName;
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  if (depth > kMaxDepth) throw ContentError(file, Clipped(path), "objects nested too deep (an include cycle?)");
  for (auto& [k, v] : j.items())
    if (!kObjectKeys.count(k)) throw ContentError(file, path, "unknown object key '" + Clipped(k) + "'");

  if (created_.size() >= kMaxObjectsPerLoad)
    throw ContentError(file, path, "more than " + std::to_string(kMaxObjectsPerLoad) + " objects in one load (templates included)");
  SceneObject& o = engine_.CreateObject(name, parent);
  // Recorded at once, so that Discard finds the object if a later key turns out bad.
  created_.push_back(o.id);
  const ObjectId self = o.id;
  if (j.contains("tag")) o.tag = ShortString(j["tag"], file, path + ".tag", "a tag");
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) throw ContentError(file, path + ".active", "expected true or false");
    o.activeSelf = j["active"].get<bool>();
  }
  if (j.contains("position")) o.localPosition = ReadVec3(j["position"], file, path + ".position");
  if (j.contains("rotation")) o.localRotation = EulerToQuat(ReadVec3(j["rotation"], file, path + ".rotation"));
  if (j.contains("scale")) o.localScale = ReadVec3(j["scale"], file, path + ".scale");

  // The include comes before the object's own content, so the template's components and children
  // stand first. Only those two are taken from the template's root; name, tag and transform remain
  // the including object's. Passing `self` as base makes the template's paths start here, while
  // the object's own content keeps the outer base.
  if (j.contains("include")) {
    if (!j["include"].is_string()) throw ContentError(file, path + ".include", "expected a template name");
    Template t = engine_.assets().Templ(j["include"].get<std::string>(), file + ": " + path + ".include");
    auto tj = std::static_pointer_cast<const nlohmann::json>(t.get().definition);
    keepAlive_.push_back(tj);
    AddContent((*tj)["object"], self, Intern(engine_.assets().PathOf("templates/" + t.get().name + ".json")), path, self, depth + 1);
  }
  AddContent(j, self, file, path, base, depth);
  return self;
}

void SceneLoader::AddContent(const nlohmann::json& j, ObjectId self, const std::string& file, const std::string& path, ObjectId base,
                             int depth) {
  if (j.contains("components")) {
    const auto& comps = j["components"];
    if (!comps.is_array()) throw ContentError(file, path + ".components", "expected an array");
    for (std::size_t i = 0; i < comps.size(); ++i) {
      const auto& c = comps[i];
      auto at = [&] { return path + ".components[" + std::to_string(i) + "]"; };
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        throw ContentError(file, at(), "a component needs {\"type\": class}");
      const std::string& type = c["type"].get_ref<const std::string&>();
      const ClassInfo* info = engine_.classes().Find(type);
      if (!info) throw ContentError(file, at(), "unknown component '" + Clipped(type) + "'");
      auto comp = info->make();
      comp->Attach(&engine_, self, info);
      if (c.contains("enabled")) {
        if (!c["enabled"].is_boolean()) throw ContentError(file, at() + ".enabled", "expected true or false");
        comp->SetEnabled(c["enabled"].get<bool>());
      }
      // Queued before the move below, after which `comp` would be null. The entry points at the
      // component and into the JSON; the fields themselves wait for FillFields.
      pending_.push_back({comp.get(), &c, &file, base});
      engine_.AddComponent(*engine_.Resolve(self), std::move(comp));
    }
  }
  if (j.contains("children")) {
    const auto& kids = j["children"];
    if (!kids.is_array()) throw ContentError(file, path + ".children", "expected an array");
    for (const auto& k : kids) Build(k, self, file, path, base, depth + 1);
  }
}

// Climbs from the component's object through its parents, putting each name in front, until a
// parent no longer resolves: "Car/Wheel Spinner" for a Spinner on Wheel under Car.
std::string SceneLoader::PlaceOf(const Component& c) const {
  std::string path;
  for (SceneObject* o = engine_.Resolve(c.gameObject().id()); o; o = engine_.Resolve(o->parent))
    path = path.empty() ? o->name : o->name + "/" + path;
  return path + " " + c.className();
}

void SceneLoader::FillFields() {
  for (auto& p : pending_) {
    const ClassInfo& info = p.component->classInfo();
    for (auto& [key, value] : p.json->items()) {
      // AddContent has already dealt with these two, and comments are ignored.
      if (key == "type" || key == "enabled" || key == "comment") continue;
      const FieldInfo* f = info.FindField(key);
      if (!f) throw ContentError(*p.file, PlaceOf(*p.component), info.name + " has no field '" + Clipped(key) + "'");
      JsonFieldReader reader(*this, p, key, value);
      // A JSON error caught here can still name the field; the callers' handlers know only the
      // file.
      try {
        f->read(*p.component, reader);
      } catch (const nlohmann::json::exception& e) {
        throw ContentError(*p.file, PlaceOf(*p.component) + "." + key, std::string("bad value: ") + e.what());
      }
    }
    // Runs when this component's fields are all set, but components later in the queue are still
    // unfilled, so a check should rely on its own component only.
    for (const auto& check : info.checks)
      if (std::string problem = check(*p.component); !problem.empty()) throw ContentError(*p.file, PlaceOf(*p.component), problem);
  }
  pending_.clear();
}

void SceneLoader::Discard() {
  // A probe's objects were never awakened and are dropped directly; a real load removes its
  // objects through the engine, parents before their children, as they were created.
  if (probe_) {
    engine_.DropUnawakened(created_);
    return;
  }
  for (ObjectId id : created_) engine_.Remove(engine_.Handle(id));
}

}  // namespace pradera
