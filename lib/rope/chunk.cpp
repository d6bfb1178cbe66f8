/*
 * Copies text into a leaf's inline buffer; the size check also keeps the length within its
 * one-byte field.
 */
#include "lib/rope/chunk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace rope {

Chunk::Chunk(std::string_view text) {
  if (text.size() > CAPACITY) {
    std::fputs("a rope chunk holds at most 128 bytes\n", stderr);
    std::abort();
  }
  std::copy(text.begin(), text.end(), data_);
  length_ = static_cast<std::uint8_t>(text.size());
}

}  // namespace rope
