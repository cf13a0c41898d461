/*
 * Turns asset names into checked, shared data read from a content directory. A file-backed asset
 * takes the same path each time: look in that kind's cache, turn the name into a relative path,
 * fetch the JSON through a common document cache, parse it, and store the result. Storing comes
 * last, so an asset that fails to parse never enters its cache. Problems are thrown as
 * ContentError carrying a file and a place; the `from` argument passed along is whoever asked for
 * the asset, and gets the blame when the name itself is bad.
 */
#include "engine/core/assets_library.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/content_error.h"
#include "engine/core/content_file.h"
#include "engine/core/content_limits.h"
#include "engine/core/icon_def.h"
#include "engine/core/primitives.h"
#include "engine/core/sound_def.h"
#include "engine/core/texture_def.h"

namespace pradera {
namespace {

// Slashes inside a name are allowed, so assets can sit in subfolders: "farm/cow" passes, while
// "/cow" and "../cow" do not. Two dots in a row are refused anywhere, even in "a..b".
bool SafeName(const std::string& n) {
  // Asset names stay inside their folder; a NUL would end the file name early.
  return !n.empty() && n.size() <= kMaxNameBytes && n.find("..") == std::string::npos && n.front() != '/' &&
         n.find('\\') == std::string::npos && n.find('\0') == std::string::npos;
}

}  // namespace

float ReadNumber(const nlohmann::json& v, const std::string& file, const std::string& place) {
  if (!v.is_number()) throw ContentError(file, place, "expected a number");
  const double d = v.get<double>();
  // The range is tested on the double, because converting a value beyond the float range is
  // undefined: 1e39 is a valid double but has no finite float.
  if (!std::isfinite(d) || std::abs(d) > FLT_MAX) throw ContentError(file, place, "the number is too large");
  return static_cast<float>(d);
}

// Accepts two forms. "#ff8000" becomes about (1, 0.502, 0) with alpha 1; an array gives the
// channels directly in 0..1.
Color ReadColor(const nlohmann::json& v, const std::string& file, const std::string& place) {
  Color c;
  if (v.is_string()) {
    const auto s = v.get<std::string>();
    unsigned r, g, b;
    if (s.size() != 7 || s[0] != '#' || std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3)
      throw ContentError(file, place, "expected a colour \"#rrggbb\"");
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, 1};
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) throw ContentError(file, place, "expected a colour [r, g, b] or [r, g, b, a]");
  // Alpha starts at 1, so a three-channel array comes out opaque.
  float ch[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) throw ContentError(file, place, "colour channels must be numbers");
    ch[i] = ReadNumber(v[i], file, place);
    if (ch[i] < 0 || ch[i] > 1) throw ContentError(file, place, "colour channels must be between 0 and 1");
  }
  c = {ch[0], ch[1], ch[2], ch[3]};
  return c;
}

// The shape and types are checked first, so a malformed vector is reported as a whole; after that
// ReadNumber can only object to a component's size.
Vec3 ReadVec3(const nlohmann::json& v, const std::string& file, const std::string& place) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    throw ContentError(file, place, "expected [x, y, z]");
  return Vec3(ReadNumber(v[0], file, place), ReadNumber(v[1], file, place), ReadNumber(v[2], file, place));
}

// Reads the scene list at once, so a library that has been constructed has at least one scene and
// no duplicates. Any fault in the list throws out of the constructor.
AssetLibrary::AssetLibrary(std::string contentDir) : dir_(std::move(contentDir)) {
  auto build = Json("build.json", "");
  const std::string file = PathOf("build.json");
  if (!build->is_object() || !build->contains("scenes") || !(*build)["scenes"].is_array())
    throw ContentError(file, "", "expected {\"scenes\": [names]}");
  // Unknown keys are refused rather than skipped, so a misspelt key shows up as an error. The
  // loaders for materials and animations do the same.
  for (auto& [k, v] : build->items())
    if (k != "scenes" && k != "comment") throw ContentError(file, Clipped(k), "unknown key (scenes)");
  const auto& scenes = (*build)["scenes"];
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const std::string at = "scenes[" + std::to_string(i) + "]";
    // The type test must come first: get<std::string>() throws the JSON library's own exception on
    // another type, without the file and place.
    if (!scenes[i].is_string() || !SafeName(scenes[i].get<std::string>())) throw ContentError(file, at, "scene names must be plain names");
    // A second entry would shift every index after it while the name opens the first.
    if (BuildIndex(scenes[i].get<std::string>()) >= 0)
      throw ContentError(file, at, "'" + scenes[i].get<std::string>() + "' is in the list twice");
    build_.push_back(scenes[i].get<std::string>());
  }
  if (build_.empty()) throw ContentError(file, "scenes", "the build list is empty");
}

// The index is the position in build.json's list, counted from 0, and -1 means not listed. The
// constructor also calls this on the partly filled list to find repeats.
int AssetLibrary::BuildIndex(const std::string& sceneName) const {
  for (std::size_t i = 0; i < build_.size(); ++i)
    if (build_[i] == sceneName) return static_cast<int>(i);
  return -1;
}

// Documents are cached by relative path and handed out as shared const data, so a caller can keep
// one without copying it, as templates do. `from` matters only on the first read; later calls
// return the cached document whoever asks. If reading throws, nothing is cached and the next call
// tries again.
std::shared_ptr<const nlohmann::json> AssetLibrary::Json(const std::string& rel, const std::string& from) {
  if (auto it = json_.find(rel); it != json_.end()) return it->second;
  nlohmann::json j = ReadContentJson(PathOf(rel), from);
  auto p = std::make_shared<const nlohmann::json>(std::move(j));
  json_[rel] = p;
  return p;
}

// The name is checked before it becomes part of a path. Both errors are reported against `from`,
// since the mistake lies in the reference and there is no asset file to point at. For folder
// "sounds" and name "dog/bark" the result is "sounds/dog/bark.json", relative to the content
// directory.
std::string AssetLibrary::Locate(const char* folder, const char* kind, const std::string& name, const std::string& from) const {
  if (!SafeName(name)) throw ContentError(from, "", std::string("bad ") + kind + " name '" + Clipped(name) + "'");
  std::string rel = std::string(folder) + "/" + name + ".json";
  if (!ContentFileExists(PathOf(rel))) throw ContentError(from, "", std::string("unknown ") + kind + " '" + Clipped(name) + "'");
  return rel;
}

AudioClip AssetLibrary::Clip(const std::string& name, const std::string& from) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  const std::string rel = Locate("sounds", "sound", name, from);
  auto def = std::make_shared<SoundDef>(ParseSoundDef(*Json(rel, from), PathOf(rel)));
  auto data = std::make_shared<ClipData>();
  data->name = name;
  // The length is copied out of the definition here, so users of the clip can read it without
  // knowing the definition's type.
  data->length = def->Length();
  data->definition = def;
  return clips_[name] = AudioClip(data);
}

// The cache is keyed by the requested name, so materials naming the same texture get the same
// entry and its definition is parsed once.
Texture AssetLibrary::Tex(const std::string& name, const std::string& from) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  const std::string rel = Locate("textures", "texture", name, from);
  auto data = std::make_shared<TextureData>();
  data->name = name;
  data->definition = std::make_shared<TextureDef>(ParseTexture(*Json(rel, from), PathOf(rel)));
  return textures_[name] = Texture(data);
}

// Builds a material from an object, either embedded in another file or the root of a material
// file. `place` is the path to that object inside the file and is empty for a root, so an error
// names "color" in one case and "place.color" in the other. Keys left out keep the defaults of
// MaterialData. Nothing is cached here: each call makes a new material, and sharing by name is up
// to Mat.
Material AssetLibrary::InlineMaterial(const nlohmann::json& j, const std::string& file, const std::string& place) {
  if (!j.is_object()) throw ContentError(file, place, "a material must be an object");
  auto m = std::make_shared<MaterialData>();
  for (auto& [k, v] : j.items()) {
    const std::string at = place.empty() ? k : place + "." + k;
    if (k == "shader") {
      if (!v.is_string()) throw ContentError(file, at, "expected a shader name");
      m->shader = v.get<std::string>();
      // A new shader has to be added to this test, or materials using it will not load.
      if (m->shader != "Bumped Specular" && m->shader != "Unlit") throw ContentError(file, at, "unknown shader '" + m->shader + "'");
    } else if (k == "color") {
      m->color = ReadColor(v, file, at);
    } else if (k == "mainTexture") {
      if (!v.is_string()) throw ContentError(file, at, "expected a texture name");
      // File and key are joined into the `from` text, so an unknown texture is reported at the
      // material key that names it.
      m->mainTexture = Tex(v.get<std::string>(), file + ": " + at);
    } else if (k == "mainTextureScale") {
      if (!v.is_array() || v.size() != 2) throw ContentError(file, at, "expected [x, y] repeats");
      m->mainTextureScale = {ReadNumber(v[0], file, at + "[0]"), ReadNumber(v[1], file, at + "[1]")};
    } else if (k == "colors") {
      if (!v.is_object()) throw ContentError(file, at, "expected {\"_Name\": colour}");
      // The names in this table are taken as they come; only the colour values are checked.
      for (auto& [pk, pv] : v.items()) m->colors[pk] = ReadColor(pv, file, at + "." + pk);
    } else if (k == "name" || k == "comment") {
      // Accepted but not used: a material loaded by name gets the name it was requested under, set
      // in Mat.
      continue;
    } else {
      throw ContentError(file, at, "unknown material key");
    }
  }
  return Material(m);
}

Material AssetLibrary::Mat(const std::string& name, const std::string& from) {
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  const std::string rel = Locate("materials", "material", name, from);
  Material m = InlineMaterial(*Json(rel, from), PathOf(rel), "");
  m.get().name = name;
  return materials_[name] = m;
}

// Meshes have no files. The name must be one of the built-in primitives, which is generated on the
// first request and then kept.
Mesh AssetLibrary::MeshAsset(const std::string& name, const std::string& from) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  if (!IsPrimitive(name)) throw ContentError(from, "", "unknown mesh '" + name + "'");
  return meshes_[name] = Mesh(std::make_shared<MeshData>(MakePrimitive(name)));
}

// Only the outer shape is checked here. The object's contents stay as raw JSON, shared with the
// document cache, so a fault deeper inside is not found by this call.
Template AssetLibrary::Templ(const std::string& name, const std::string& from) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  const std::string rel = Locate("templates", "template", name, from);
  auto j = Json(rel, from);
  if (!j->is_object() || !j->contains("object") || !(*j)["object"].is_object())
    throw ContentError(PathOf(rel), "", "a template needs {\"object\": {...}}");
  // An include is followed only on objects inside a template, where it would otherwise be lost.
  if ((*j)["object"].contains("include"))
    throw ContentError(PathOf(rel), "object.include", "a template's root cannot include another template");
  auto data = std::make_shared<TemplateData>();
  data->name = name;
  data->definition = j;
  return templates_[name] = Template(data);
}

Sprite AssetLibrary::Icon(const std::string& name, const std::string& from) {
  if (auto it = icons_.find(name); it != icons_.end()) return it->second;
  const std::string rel = Locate("icons", "icon", name, from);
  auto data = std::make_shared<SpriteData>();
  data->name = name;
  data->definition = std::make_shared<IconDef>(ParseIcon(*Json(rel, from), PathOf(rel)));
  return icons_[name] = Sprite(data);
}

// The order of reading matters: the length comes before the events, whose times are checked
// against it, and each track's times come before its keys, whose number must match. The players
// rely on these checks and do not repeat them.
AnimClip AssetLibrary::Anim(const std::string& name, const std::string& from) {
  if (auto it = anims_.find(name); it != anims_.end()) return it->second;
  const std::string rel = Locate("animations", "animation", name, from);
  const std::string file = PathOf(rel);
  auto j = Json(rel, from);
  if (!j->is_object()) throw ContentError(file, "", "an animation must be an object");
  for (auto& [k, v] : j->items())
    if (k != "name" && k != "length" && k != "loop" && k != "tracks" && k != "events" && k != "comment")
      throw ContentError(file, k, "unknown key (name, length, loop, tracks, events)");
  auto clip = std::make_shared<AnimClipData>();
  // The default clip name is the part after the last slash: "farm/cow_walk" becomes "cow_walk". A
  // "name" key replaces it. Animation::Find compares this name, while the cache below still uses
  // the full requested one.
  clip->name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
  // Each optional key is tested with contains() first, because operator[] on a const JSON object
  // must not be given a missing key.
  if (j->contains("name")) {
    if (!(*j)["name"].is_string()) throw ContentError(file, "name", "expected a string");
    clip->name = (*j)["name"].get<std::string>();
  }
  if (!j->contains("length")) throw ContentError(file, "length", "expected a positive number of seconds");
  clip->length = ReadNumber((*j)["length"], file, "length");
  // Tested after conversion to float, so a tiny value such as 1e-60, which becomes 0, is refused
  // too. Looping divides time by this length.
  if (!(clip->length > 0)) throw ContentError(file, "length", "expected a positive number of seconds");
  if (j->contains("loop")) {
    if (!(*j)["loop"].is_boolean()) throw ContentError(file, "loop", "expected true or false");
    clip->loop = (*j)["loop"].get<bool>();
  }
  if (j->contains("tracks")) {
    const auto& tracks = (*j)["tracks"];
    if (!tracks.is_array()) throw ContentError(file, "tracks", "expected an array");
    if (tracks.size() > kMaxAnimTracks) throw ContentError(file, "tracks", "more than " + std::to_string(kMaxAnimTracks) + " tracks");
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      const std::string at = "tracks[" + std::to_string(i) + "]";
      const auto& t = tracks[i];
      if (!t.is_object()) throw ContentError(file, at, "a track must be an object");
      for (auto& [k, v] : t.items())
        if (k != "path" && k != "times" && k != "positions" && k != "eulers" && k != "scales" && k != "comment")
          throw ContentError(file, at + "." + k, "unknown key (path, times, positions, eulers, scales)");
      AnimTrack track;
      // Without a path the track stays on the animated object itself, as SampleClip takes an empty
      // path for the root.
      if (t.contains("path")) {
        if (!t["path"].is_string()) throw ContentError(file, at + ".path", "expected an object path");
        track.path = t["path"].get<std::string>();
      }
      // At least one time is required because Sample reads the first and last entries without
      // checking.
      if (!t.contains("times") || !t["times"].is_array() || t["times"].empty()) throw ContentError(file, at + ".times", "expected times");
      if (t["times"].size() > kMaxAnimKeys) throw ContentError(file, at + ".times", "more than " + std::to_string(kMaxAnimKeys) + " keys");
      for (std::size_t k = 0; k < t["times"].size(); ++k) {
        const std::string place = at + ".times[" + std::to_string(k) + "]";
        const float time = ReadNumber(t["times"][k], file, place);
        if (time < 0) throw ContentError(file, place, "times cannot be negative");
        // Equal neighbours pass on purpose of the format: times 0, 1, 1, 2 give a sudden jump at
        // 1. Only a step backwards is refused.
        if (!track.times.empty() && time < track.times.back()) throw ContentError(file, place, "times must be in order");
        track.times.push_back(time);
      }
      // One value per time is needed because Sample uses the same index for both lists. A missing
      // key leaves its list empty, and SampleClip then leaves that part of the transform alone.
      auto readKeys = [&](const char* key, std::vector<Vec3>& out) {
        if (!t.contains(key)) return;
        const auto& arr = t[key];
        if (!arr.is_array() || arr.size() != track.times.size())
          throw ContentError(file, at + "." + key, "needs one value per time");
        for (std::size_t k = 0; k < arr.size(); ++k) out.push_back(ReadVec3(arr[k], file, at + "." + key + "[" + std::to_string(k) + "]"));
      };
      readKeys("positions", track.positions);
      readKeys("eulers", track.eulers);
      readKeys("scales", track.scales);
      clip->tracks.push_back(std::move(track));
    }
  }
  if (j->contains("events")) {
    const auto& events = (*j)["events"];
    if (!events.is_array()) throw ContentError(file, "events", "expected an array");
    if (events.size() > kMaxAnimKeys) throw ContentError(file, "events", "more than " + std::to_string(kMaxAnimKeys) + " events");
    for (std::size_t i = 0; i < events.size(); ++i) {
      const std::string at = "events[" + std::to_string(i) + "]";
      const auto& e = events[i];
      if (!e.is_object()) throw ContentError(file, at, "an event must be {\"time\": seconds, \"method\": name}");
      for (auto& [k, v] : e.items())
        if (k != "time" && k != "method" && k != "comment") throw ContentError(file, at + "." + k, "unknown key (time, method)");
      if (!e.contains("method") || !e["method"].is_string() || e["method"].get<std::string>().empty())
        throw ContentError(file, at + ".method", "expected a method name");
      if (!e.contains("time")) throw ContentError(file, at + ".time", "expected a time in seconds");
      AnimEvent event{ReadNumber(e["time"], file, at + ".time"), e["method"].get<std::string>()};
      // Both ends are allowed: an event at 0 belongs to the first frame, and one exactly at the
      // length is due when the clip stops there.
      if (event.time < 0 || event.time > clip->length) throw ContentError(file, at + ".time", "the time must lie within the clip's length");
      clip->events.push_back(std::move(event));
    }
    // Due collects events in list order, so sorting makes them fire in time order within a frame.
    // The stable sort keeps events with equal times in the order the file gives them.
    std::stable_sort(clip->events.begin(), clip->events.end(), [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  }
  return anims_[name] = AnimClip(clip);
}

}  // namespace pradera
