#include "options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace pradera {
namespace {

double Number(const std::string& flag, const std::string& v) {
  char* end = nullptr;
  errno = 0;
  double d = std::strtod(v.c_str(), &end);
  if (v.empty() || *end != '\0' || errno != 0) throw UsageError(flag + ": '" + v + "' is not a number");
  return d;
}

// 64 bits wide on every platform (long is 32 on WebAssembly); the range is checked before any
// conversion, since converting an out-of-range double is undefined.
long long Whole(const std::string& flag, const std::string& v, long long min, long long max) {
  double d = Number(flag, v);
  if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max)) || d != std::floor(d))
    throw UsageError(flag + ": expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  return static_cast<long long>(d);
}

std::vector<std::string> SplitCommas(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= s.size()) {
    auto comma = s.find(',', start);
    std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

const char* UsageText() {
  return "usage: pradera [options]\n"
         "  --headless            run without window or sound (tests, scripted runs)\n"
         "  --dt SECONDS          frame time of headless runs (default 1/60)\n"
         "  --frames N            stop after N frames (headless default 600)\n"
         "  --script FILE         scripted input: lines 'at SECONDS EVENT'\n"
         "  --trace FILE          write the events of the run as JSON lines\n"
         "  --watch NAME[,NAME]   trace the positions of these objects every frame\n"
         "  --platform android|desktop\n"
         "  --scene NAME|INDEX    first scene (default: build index 0, the menu)\n"
         "  --content DIR         content folder\n"
         "  --ads none|house      advertising kit (default house)\n"
         "  --seed N              seed of the shared random generator\n"
         "  --fullscreen | --windowed, --kiosk\n"
         "  --mute | --unmute, --volume 0..100   sound of this run (default: as remembered)\n"
         "  --remember            keep this run's sound for the next runs\n"
         "  --time-limit MINUTES  play time before the goodnight screen (0: none)\n"
         "  --assist              driving help: holding only forward steers toward the flowers\n"
         "  --screenshot FILE     save a PNG of the last frame (window runs)\n"
         "  --wav FILE            write the sound of a headless run, or of --clip, to a WAV file\n"
         "  --clip NAME           the sound clip for --wav (content/sounds/NAME.json); no run\n"
         "  --version, --help\n";
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++i];
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--dt") {
      double d = Number(a, value());
      // From a microsecond: smaller steps round to nothing in the game's float clocks.
      if (!(d >= 1e-6 && d <= 1)) throw UsageError("--dt: expected seconds from 0.000001 to 1");
      o.dt = static_cast<float>(d);
    } else if (a == "--frames") o.frames = Whole(a, value(), 0, 100000000);
    else if (a == "--script") o.script = value();
    else if (a == "--trace") o.trace = value();
    else if (a == "--scene") {
      o.scene = value();
      // A build index must not wrap around when it becomes an int.
      if (!o.scene.empty() && (o.scene[0] == '-' || std::isdigit(static_cast<unsigned char>(o.scene[0]))))
        Whole(a, o.scene, 0, 1000000);
    }
    else if (a == "--content") o.content = value();
    else if (a == "--watch") o.watch = SplitCommas(value());
    else if (a == "--platform") {
      const std::string& p = value();
      if (p == "android") o.platform = RuntimePlatform::Android;
      else if (p == "desktop") o.platform = RuntimePlatform::Desktop;
      else throw UsageError("--platform: expected android or desktop");
    } else if (a == "--ads") {
      o.ads = value();
      if (o.ads != "none" && o.ads != "house") throw UsageError("--ads: expected none or house");
    } else if (a == "--seed") o.seed = static_cast<std::uint32_t>(Whole(a, value(), 0, 4294967295LL));
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--windowed") o.fullscreen = false;
    else if (a == "--kiosk") o.kiosk = o.fullscreen = true;
    else if (a == "--mute") o.mute = true;
    else if (a == "--unmute") o.mute = false;
    else if (a == "--remember") o.remember = true;
    else if (a == "--volume") o.volume = static_cast<int>(Whole(a, value(), 0, 100));
    else if (a == "--screenshot") o.screenshot = value();
    else if (a == "--assist") o.assist = true;
    else if (a == "--time-limit") o.timeLimit = static_cast<int>(Whole(a, value(), 0, 600));
    else if (a == "--wav") o.wav = value();
    else if (a == "--clip") o.clip = value();
    else throw UsageError("unknown option '" + a + "'");
  }
  if (!o.screenshot.empty() && o.headless) throw UsageError("--screenshot: headless runs draw nothing; leave out --headless");
  if (!o.screenshot.empty() && o.frames == 0) throw UsageError("--screenshot: needs at least one frame (--frames 1 or more)");
  if (!o.clip.empty() && o.wav.empty()) throw UsageError("--clip: needs --wav FILE to write it to");
  if (!o.wav.empty() && o.clip.empty() && !o.headless)
    throw UsageError("--wav: records a headless run (add --headless) or one clip (add --clip NAME)");
  return o;
}

}  // namespace pradera
