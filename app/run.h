#pragma once
#include "options.h"

namespace pradera {

// Runs the game as the options say; returns the process exit code.
int Run(const Options& options);
// Where the content is: --content, else $PRADERA_CONTENT, else beside the program, else where the
// installed layout puts it relative to the program's folder (no absolute path is built in), else,
// with no base path (the assets of an Android package), "content" as it stands.
std::string ContentDir(const Options& options);
std::string ChooseContentDir(const std::string& option, const char* env, const char* basePath);

}  // namespace pradera
