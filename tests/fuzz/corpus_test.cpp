// The fuzz corpus as regression inputs: every case that once crashed, stalled or ate the memory
// must now end within bounds (ctest's time limit catches a hang, the sanitizer build the rest).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/content_fuzz.h"

namespace pradera::corpus_test {
namespace {

TEST(FuzzCorpus, EveryInputEndsWithinBounds) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PRADERA_FUZZ_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    fuzz::FuzzContent(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ++inputs;
  }
  EXPECT_GT(inputs, 10);
}

}  // namespace
}  // namespace pradera::corpus_test
