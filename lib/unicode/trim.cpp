/*
 * Strips or collapses white space by decoding whole characters from either end or from front to
 * back, so multi-byte spaces such as U+3000 are handled too. The trimming functions return views
 * into the caller's text, which must outlive them; collapsing builds a new string.
 */
#include "lib/unicode/trim.h"

#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"

namespace unicode {

std::string_view trim_trailing_white_space(std::string_view text) {
  while (!text.empty()) {
    const Decoded last = decode_before(text, text.size());
    if (!is_white_space(last.code_point)) break;
    text.remove_suffix(last.length);
  }
  return text;
}

std::string_view trim_leading_white_space(std::string_view text) {
  while (!text.empty()) {
    const Decoded first = decode(text, 0);
    if (!is_white_space(first.code_point)) break;
    text.remove_prefix(first.length);
  }
  return text;
}

std::string collapse_white_space(std::string_view text) {
  std::string out;
  bool gap = false;
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = decode(text, at);
    if (is_white_space(d.code_point)) {
      // White space is only remembered here and written before the next character, so leading and
      // trailing runs vanish: "  a \t b " gives "a b".
      gap = !out.empty();
    } else {
      if (gap) out += ' ';
      gap = false;
      out.append(text.substr(at, d.length));
    }
    at += d.length;
  }
  return out;
}

}  // namespace unicode
