#pragma once

// The byte range that every segmentation of this library (graphemes, words, line breaks) hands out.

#include <cstddef>

namespace unicode {

// A piece of a text: the byte offsets [start, end).
struct Segment {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const Segment&, const Segment&) = default;
};

}  // namespace unicode
