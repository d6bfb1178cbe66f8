/*
 * Measures a piece of text in one pass over its bytes: a continuation byte widens only the column,
 * while any other byte also counts a character and its UTF-16 units.
 */
#include "lib/rope/text_summary.h"

#include "lib/rope/utf8.h"

namespace rope {

TextSummary TextSummary::of(std::string_view text) {
  TextSummary summary;
  summary.bytes = text.size();
  for (char byte : text) {
    if (utf8::is_continuation(byte)) {
      ++summary.lines.column;
      continue;
    }
    ++summary.chars;
    summary.utf16 += utf8::utf16_units(byte);
    if (byte == '\n') {
      ++summary.lines.row;
      summary.lines.column = 0;
    } else {
      ++summary.lines.column;
    }
  }
  return summary;
}

}  // namespace rope
