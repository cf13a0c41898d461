/*
 * Splits an input into a kind and a body and feeds the body to the reader of that kind, turning a
 * standard exception into a normal return. Some kinds are parsed from memory; others are first
 * written as a file into a private copy of the content, and scenes and templates are then played
 * in an engine. The copy and the class registry are made on first use and serve all later inputs,
 * while engine and devices are new for each played scene.
 */
#include "content_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/ads/house_creative.h"
#include "engine/ads/no_ads.h"
#include "engine/audio/synth.h"
#include "engine/core/assets_library.h"
#include "engine/core/content_file.h"
#include "engine/core/content_limits.h"
#include "engine/core/engine.h"
#include "engine/core/icon_def.h"
#include "engine/core/script.h"
#include "engine/core/sound_def.h"
#include "engine/core/texture_def.h"
#include "engine/nav/recast_navigation.h"
#include "engine/physics/bullet_physics.h"
#include "engine/render/font.h"
#include "engine/render/icon.h"
#include "engine/render/texture_gen.h"
#include "register_all.h"
#include "state/game_state.h"

namespace pradera::fuzz {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped content, made once per process, where the input becomes one more file.
class CopiedContent {
 public:
  // The process id keeps parallel processes apart. The folder is cleared first because a plain
  // recursive copy fails on files that already exist.
  CopiedContent() : dir_((fs::temp_directory_path() / ("pradera-fuzz-" + std::to_string(::getpid()))).string()) {
    fs::remove_all(dir_);
    fs::copy(PRADERA_SOURCE_CONTENT, dir_, fs::copy_options::recursive);
    std::ofstream(dir_ + "/build.json") << R"({"scenes": ["fuzz", "menu"]})";
  }
  // The error_code form doesn't throw on a failed removal, and an exception leaving a destructor
  // would end the process.
  ~CopiedContent() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// The static copy is made at the first call and removed at normal exit.
const std::string& Folder() {
  static const CopiedContent content;
  return content.dir();
}

const ClassRegistry& Classes() {
  static const ClassRegistry classes = [] {
    ClassRegistry r;
    RegisterAllComponents(r);
    return r;
  }();
  return classes;
}

// PRADERA_FUZZ_VERBOSE=1 prints each input's error, to check a case ends as it should.
void Say(const char* error) {
  static const bool verbose = std::getenv("PRADERA_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "error: %s\n", error);
}

// Truncating leaves no tail of a longer earlier input, and the stream closes on return, so a
// reader opened next sees the whole file. The files stay in place between inputs.
void Write(const std::string& rel, const std::string& body) {
  std::ofstream out(Folder() + "/" + rel, std::ios::binary | std::ios::trunc);
  out << body;
}

// Loads scene "fuzz" (which, for a template, clones it) and plays a few frames with physics and
// navigation, as the game would.
void PlayScene(bool cloneTemplate) {
  // Reset before and after, so that an input's outcome doesn't hang on the one played before it.
  state::ResetGameState();
  NoAdKit ads;
  BulletPhysics physics;
  RecastNavigation navigation;
  EngineConfig config;
  config.contentDir = Folder();
  {
    // The engine is given the ads, physics and navigation made above, so they must outlive it. The
    // inner block also ends it before the last reset.
    Engine engine(config, Classes(), ads);
    engine.SetDevices({.physics = &physics, .navigation = &navigation});
    ads.Attach(engine);
    try {
      engine.Boot("fuzz");
      if (cloneTemplate) engine.Clone(engine.assets().Templ("fuzz", "fuzz"), Vec3(0), Quat(1, 0, 0, 0));
      // At most three frames; a fatal error ends the loop earlier.
      for (int i = 0; i < 3 && engine.fatalError().empty(); ++i) engine.Tick(1.0f / 60.0f);
    } catch (const std::exception& e) {
      Say(e.what());
    }
  }
  state::ResetGameState();
}

// Results are dropped, as only how the reader ends matters. An unknown kind matches no branch and
// does nothing.
void Run(const std::string& kind, const std::string& body) {
  const std::string file = "fuzz.json";
  if (kind == "scene") {
    Write("scenes/fuzz.json", body);
    PlayScene(false);
  } else if (kind == "template") {
    Write("templates/fuzz.json", body);
    // The template is read in two ways: included by this scene at boot, then cloned while the
    // engine runs.
    Write("scenes/fuzz.json", R"({"objects": [{"name": "Holder", "include": "fuzz"}]})");
    PlayScene(true);
  } else if (kind == "sound") {
    Synthesize(ParseSoundDef(ParseContentJson(body, file), file), 8000);
  } else if (kind == "texture") {
    TextureDef def = ParseTexture(ParseContentJson(body, file), file);
    NormalMapFromBrightness(GenerateTexture(def), def.size);
  } else if (kind == "icon") {
    RasterizeIcon(ParseIcon(ParseContentJson(body, file), file), 64, 64);
  } else if (kind == "icon-largest") {
    // As a full-screen button would draw it: what the drawing work limit is for.
    RasterizeIcon(ParseIcon(ParseContentJson(body, file), file), kMaxIconPixels, kMaxIconPixels);
  } else if (kind == "animation" || kind == "material") {
    Write(kind == "animation" ? "animations/fuzz.json" : "materials/fuzz.json", body);
    AssetLibrary assets(Folder());
    if (kind == "animation") assets.Anim("fuzz", "fuzz");
    else assets.Mat("fuzz", "fuzz");
  } else if (kind == "ad") {
    ParseHouseCreative(ParseContentJson(body, file), file);
  } else if (kind == "script") {
    Script::Parse(body, "fuzz.script");
  } else if (kind == "font") {
    Write("fuzz.ttf", body);
    FontAtlas atlas;
    std::string error;
    // Whatever Load puts in `error` is ignored here.
    atlas.Load(Folder() + "/fuzz.ttf", 24, error);
  }
}

}  // namespace

// The first newline divides the input: "icon", a newline and "{}" give kind "icon" and body "{}".
// Later newlines belong to the body, and input without one returns at once.
int FuzzContent(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t eol = input.find('\n');
  if (eol == std::string::npos) return 0;
  try {
    Run(input.substr(0, eol), input.substr(eol + 1));
  } catch (const std::exception& e) {
    Say(e.what());  // the clear error the game would print before exiting 2
  }
  return 0;
}

}  // namespace pradera::fuzz
