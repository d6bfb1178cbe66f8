#pragma once
// Reading ranges of a document for the request constructors: whether a range can be cut out of the text at all,
// the text of a range, and blank text.

#include <cstddef>
#include <string_view>

#include "lib/text/byte_range.h"
#include "lib/unicode/trim.h"
#include "lib/unicode/utf8.h"

namespace editing {

using ByteRange = keldo_text::ByteRange;

// Whether start..end is an ordered range of `text` whose ends both fall on character boundaries (the end of the
// text included, anything past it not).
inline bool on_boundaries(std::string_view text, std::size_t start, std::size_t end) {
  return start <= end && unicode::starts_char(text, start) && unicode::starts_char(text, end);
}

// The text of a range already known to lie inside `text`.
inline std::string_view slice(std::string_view text, ByteRange range) {
  return text.substr(range.start, range.end - range.start);
}

// Nothing but white space (or nothing at all).
inline bool is_blank(std::string_view text) { return unicode::trim_trailing_white_space(text).empty(); }

}  // namespace editing
