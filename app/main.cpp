/*
 * Turns the command line into an exit code: bad options give 2 with the usage on stderr, --version
 * and --help give 0, and otherwise the code is what Run returns.
 */
#include <cstdio>

#include "browser_page.h"
#include "options.h"
#include "run.h"

namespace {

int Main(const std::vector<std::string>& args) {
  pradera::Options options;
  try {
    options = pradera::ParseOptions(args);
  } catch (const pradera::UsageError& e) {
    std::fprintf(stderr, "pradera: %s\n%s", e.what(), pradera::UsageText());
    return 2;
  }
  // Tested before help, so --version together with --help prints just the version.
  if (options.version) {
    std::printf("pradera %s\n", PRADERA_VERSION);
    return 0;
  }
  if (options.help) {
    std::fputs(pradera::UsageText(), stdout);
    return 0;
  }
  return pradera::Run(options);
}

}  // namespace

int main(int argc, char** argv) {
  const int code = Main(std::vector<std::string>(argv + 1, argv + argc));
#ifdef __EMSCRIPTEN__
  pradera::BrowserRunEnded(code);  // a page run that did not reach its frame loop
#endif
  return code;
}
