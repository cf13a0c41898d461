#pragma once
#include "options.h"

namespace pradera {

// Runs the game as the options say; returns the process exit code.
int Run(const Options& options);
// Where the content is: --content, PRADERA_CONTENT, beside the binary, else where it is installed.
std::string ContentDir(const Options& options);

}  // namespace pradera
