#pragma once

// The range types of the text input: byte ranges into its UTF-8 text, and the UTF-16 ranges the platform's
// text-input client speaks.

#include "lib/text/byte_range.h"
#include "ui/utf16_range.h"

namespace base::input {

// A half-open range of UTF-8 byte offsets into an input's text.
using ByteRange = ::keldo_text::ByteRange;

// A range in UTF-16 code units, as the operating system's text-input client speaks them.
using Utf16Range = ::ui::Utf16Range;

}  // namespace base::input
