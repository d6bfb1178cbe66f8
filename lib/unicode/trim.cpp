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

std::string_view trim_white_space(std::string_view text) {
  text = trim_trailing_white_space(text);
  while (!text.empty()) {
    const Decoded first = decode(text, 0);
    if (!is_white_space(first.code_point)) break;
    text.remove_prefix(first.length);
  }
  return text;
}

}  // namespace unicode
