#pragma once

// A pair of brackets or quotes that typing closed automatically, remembered so that typing the closer steps over
// it and deleting the opener takes the closer along.

#include <cstddef>

namespace base::input::auto_close {

// One opener and the closer that auto-closing inserted for it, as byte ranges of the text.
struct AutoClosedPair {
  std::size_t opener_start = 0;
  std::size_t opener_end = 0;
  std::size_t closer_start = 0;
  std::size_t closer_end = 0;

  bool operator==(const AutoClosedPair&) const = default;
};

}  // namespace base::input::auto_close
