#pragma once
// Trimming white space (the Unicode White_Space property, line breaks included) off UTF-8 text.

#include <string>
#include <string_view>

namespace unicode {

// `text` without the white space at its end.
std::string_view trim_trailing_white_space(std::string_view text);

// `text` without the white space at its start.
std::string_view trim_leading_white_space(std::string_view text);

// `text` without the white space at either end.
inline std::string_view trim_white_space(std::string_view text) {
  return trim_leading_white_space(trim_trailing_white_space(text));
}

// The pieces of `text` between runs of white space, joined by one space: no white space at either end, and every
// inner run made one space.
std::string collapse_white_space(std::string_view text);

}  // namespace unicode
