// make-tiny-gguf <path> [seed]: writes the tiny test model.
#include "tools/tiny_gguf.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make-tiny-gguf <path> [seed]\n");
    // Wrong usage exits with 2 and a failed write with 1, so a calling script can tell them apart.
    return 2;
  }
  tiny_gguf::Options options;
  // Without this argument the seed keeps its default from Options.
  if (argc == 3) options.seed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  if (auto written = tiny_gguf::write(argv[1], options); !written) {
    std::fprintf(stderr, "make-tiny-gguf: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
