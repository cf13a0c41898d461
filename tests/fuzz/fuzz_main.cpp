// The libFuzzer entry point (clang's -fsanitize=fuzzer).
#include "content_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return pradera::fuzz::FuzzContent(data, size);
}
