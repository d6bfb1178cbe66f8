#pragma once
// Trimming white space (the Unicode White_Space property, line breaks included) off UTF-8 text.

#include <string_view>

namespace unicode {

// `text` without the white space at its end.
std::string_view trim_trailing_white_space(std::string_view text);
// `text` without the white space at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace unicode
