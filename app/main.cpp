#include <cstdio>

#include "options.h"
#include "run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  pradera::Options options;
  try {
    options = pradera::ParseOptions(args);
  } catch (const pradera::UsageError& e) {
    std::fprintf(stderr, "pradera: %s\n%s", e.what(), pradera::UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(pradera::UsageText(), stdout);
    return 0;
  }
  return pradera::Run(options);
}
