#pragma once
#include "options.h"

namespace pradera {

// Runs the game as the options say; returns the process exit code.
int Run(const Options& options);
// Where the content is: --content, else the build tree's, else the installed one.
std::string ContentDir(const Options& options);

}  // namespace pradera
