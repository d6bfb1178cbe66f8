#pragma once

#include <cstddef>

namespace base::input {

// A half-open range of UTF-8 byte offsets into an input's text. Nothing here orders the ends: callers that may
// receive a reversed range say how they treat it.
struct ByteRange {
  std::size_t start = 0;
  std::size_t end = 0;

  bool is_empty() const { return start == end; }
  bool operator==(const ByteRange&) const = default;
};

// A range in UTF-16 code units, as the operating system's text-input client speaks them.
struct Utf16Range {
  std::size_t start = 0;
  std::size_t end = 0;

  bool operator==(const Utf16Range&) const = default;
};

}  // namespace base::input
