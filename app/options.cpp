/*
 * Turns the argument list into an Options value, or throws UsageError at the first thing it cannot
 * take. ParseOptions walks the arguments once; Number and Whole check the text of numeric values
 * before converting it, and SplitCommas cuts up the --watch list. Rules that tie several options
 * together are checked after the walk, so they do not depend on the order of the arguments.
 * UsageText states names and defaults by hand and has to be kept in step.
 */
#include "options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace pradera {
namespace {

// Comparing with '0' and '9' directly keeps the locale and negative char values out of it, unlike
// isdigit. Empty text is refused, which Whole relies on when it takes v.size() - 1.
bool Digits(const std::string& v) {
  return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal number as people write it: no spaces, hexadecimal, infinities or NaN, which strtod
// would also take.
double Number(const std::string& flag, const std::string& v) {
  // The character filter stops words and hexadecimal but still lets through text such as "1e" or
  // "1-2"; there strtod stops early and *end is not the terminator.
  const bool plain = !v.empty() && v.find_first_not_of("0123456789.eE+-") == std::string::npos;
  char* end = nullptr;
  errno = 0;
  double d = plain ? std::strtod(v.c_str(), &end) : 0;
  // end stays null when the text is not plain, so !plain has to be tested before *end is read.
  // errno, cleared above because strtod never resets it, catches values beyond a double's range,
  // such as 1e999.
  if (!plain || *end != '\0' || errno != 0) throw UsageError(flag + ": '" + v + "' is not a number");
  return d;
}

// Digits only, so no sign, space or exponent slips through; 64 bits wide on every platform
// (long is 32 on WebAssembly), and the length is checked before the value can overflow.
long long Whole(const std::string& flag, const std::string& v, long long min, long long max) {
  const std::string range = "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  if (!Digits(v)) throw UsageError(flag + ": '" + v + "' is not a whole number (" + range + ")");
  // Leading zeros do not count toward the length: "007" gives first = 2 and leaves "7". For "000"
  // the search finds nothing and the last position is used, leaving "0".
  const std::size_t first = std::min(v.find_first_not_of('0'), v.size() - 1);
  // Eighteen digits are at most 999999999999999999, which a 64-bit long long holds, so stoll below
  // cannot throw out_of_range.
  if (v.size() - first > 18) throw UsageError(flag + ": " + range);
  const long long n = std::stoll(v.substr(first));
  if (n < min || n > max) throw UsageError(flag + ": " + range);
  return n;
}

// Empty parts are dropped: "a,,b," gives a and b, and an empty text gives an empty list.
std::vector<std::string> SplitCommas(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // start may equal s.size() after a trailing comma; substr accepts that position and gives an
  // empty part, and the failed search then ends the loop.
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
         "  --size WxH            window size in pixels (default 1280x720)\n"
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
    // Takes the next argument and moves i past it, so the loop does not read it as an option. It
    // is taken whatever it looks like: in "--trace --mute" the trace file is named --mute. Each
    // call consumes another argument, so an option calls it once.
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
      // Digits are a build index; anything else ("+1", " 1", "1e0") is a name of the build list.
      if (Digits(o.scene)) o.sceneIndex = static_cast<int>(Whole(a, o.scene, 0, 1000000));
      else if (o.scene.empty() || o.scene[0] == '-') throw UsageError("--scene: expected a scene name or a build index of 0 or more");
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
    else if (a == "--size") {
      const std::string& v = value();
      // Only the first x splits, so "1x2x3" leaves "2x3" for the height, which Whole refuses; a
      // missing side is empty text and is refused there too.
      const std::size_t x = v.find('x');
      if (x == std::string::npos) throw UsageError("--size: expected WIDTHxHEIGHT, such as 1280x720");
      o.width = static_cast<int>(Whole(a, v.substr(0, x), 64, 16384));
      o.height = static_cast<int>(Whole(a, v.substr(x + 1), 64, 16384));
    }
    else throw UsageError("unknown option '" + a + "'");
  }
  if (!o.screenshot.empty() && o.headless) throw UsageError("--screenshot: headless runs draw nothing; leave out --headless");
  // With --frames 0 the window loop ends before it draws, so there would be no last frame to save.
  if (!o.screenshot.empty() && o.frames == 0) throw UsageError("--screenshot: needs at least one frame (--frames 1 or more)");
  if (!o.clip.empty() && o.wav.empty()) throw UsageError("--clip: needs --wav FILE to write it to");
  if (!o.wav.empty() && o.clip.empty() && !o.headless)
    throw UsageError("--wav: records a headless run (add --headless) or one clip (add --clip NAME)");
  return o;
}

}  // namespace pradera
