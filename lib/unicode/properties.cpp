/*
 * Answers character property questions for code points from U+0080 up with ICU lookups; the inline
 * wrappers in the header settle ASCII by themselves and call these for the rest. The text scan at
 * the end decodes one character at a time and goes through those wrappers, so ASCII text needs no
 * ICU call.
 */
#include "lib/unicode/properties.h"

#include <unicode/uchar.h>

#include "lib/unicode/utf8.h"

namespace unicode::detail {

bool is_white_space_beyond_ascii(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

bool is_alphabetic_beyond_ascii(char32_t c) { return u_isUAlphabetic(static_cast<UChar32>(c)); }

bool is_numeric_beyond_ascii(char32_t c) {
  // U_GET_GC_MASK turns the general category into a single bit, so one AND tests all three
  // categories.
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_ND_MASK | U_GC_NL_MASK | U_GC_NO_MASK)) != 0;
}

bool is_lowercase_beyond_ascii(char32_t c) { return u_isULowercase(static_cast<UChar32>(c)); }

bool is_uppercase_beyond_ascii(char32_t c) { return u_isUUppercase(static_cast<UChar32>(c)); }

bool is_ideographic_beyond_ascii(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_IDEOGRAPHIC); }

bool is_combining_mark_beyond_ascii(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_MN_MASK | U_GC_MC_MASK)) != 0;
}

bool is_format_beyond_ascii(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR; }

}  // namespace unicode::detail

namespace unicode {

bool has_alphanumeric(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Decoded decoded = decode(text, at);
    if (is_alphanumeric(decoded.code_point)) return true;
    // An invalid byte reads as U+FFFD, which is not alphanumeric, and is stepped over alone.
    at += decoded.length;
  }
  return false;
}

}  // namespace unicode
