#pragma once

// The range types of the text input: byte ranges into its UTF-8 text, and the UTF-16 ranges the platform's
// text-input client speaks.

#include <cstddef>

#include "lib/text/byte_range.h"

namespace base::input {

// A half-open range of UTF-8 byte offsets into an input's text.
using ByteRange = ::keldo_text::ByteRange;

// A range in UTF-16 code units, as the operating system's text-input client speaks them.
struct Utf16Range {
  std::size_t start = 0;
  std::size_t end = 0;

  bool operator==(const Utf16Range&) const = default;
};

}  // namespace base::input
