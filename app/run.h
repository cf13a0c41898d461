#pragma once
#include "options.h"

namespace pradera {

// Runs the game as the options say; returns the process exit code.
int Run(const Options& options);
// Where the content is: --content, else $PRADERA_CONTENT, else the installed one beside the
// program, else the build tree's, else "content" as it stands (the assets of an Android package,
// which has no base path, or a folder beside the current one).
std::string ContentDir(const Options& options);
std::string ChooseContentDir(const std::string& option, const char* env, const char* basePath, const std::string& sourceTree);

}  // namespace pradera
