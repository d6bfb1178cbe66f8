#pragma once
// The byte range every layer shares: a half-open range of UTF-8 byte offsets into some text, end exclusive. The
// text input's edits and selections, the document's prose, the analysis' findings and the misspellings all use it.

#include <cstddef>

namespace keldo_text {

// Nothing here orders the ends: callers that may receive a reversed range say how they treat it.
struct ByteRange {
  std::size_t start = 0;
  std::size_t end = 0;

  bool is_empty() const { return start == end; }
  bool operator==(const ByteRange&) const = default;
};

}  // namespace keldo_text
