#pragma once
// Character properties from the Unicode Character Database (through ICU).

#include <string_view>

namespace unicode {

namespace detail {
bool is_white_space_beyond_ascii(char32_t c);
bool is_alphabetic_beyond_ascii(char32_t c);
bool is_numeric_beyond_ascii(char32_t c);
bool is_lowercase_beyond_ascii(char32_t c);
bool is_uppercase_beyond_ascii(char32_t c);
bool is_ideographic_beyond_ascii(char32_t c);
bool is_combining_mark_beyond_ascii(char32_t c);
bool is_format_beyond_ascii(char32_t c);
inline bool is_ascii_letter(char32_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
inline bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
}  // namespace detail

// The White_Space property: tab to carriage return, space, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000.
inline bool is_white_space(char32_t c) {
  return c < 0x80 ? c == ' ' || (c >= '\t' && c <= '\r') : detail::is_white_space_beyond_ascii(c);
}

// The Alphabetic property.
inline bool is_alphabetic(char32_t c) {
  return c < 0x80 ? detail::is_ascii_letter(c) : detail::is_alphabetic_beyond_ascii(c);
}

// A numeric character: general category Nd, Nl or No.
inline bool is_numeric(char32_t c) { return c < 0x80 ? detail::is_ascii_digit(c) : detail::is_numeric_beyond_ascii(c); }

// Alphabetic or numeric; letters of every script and every kind of digit.
inline bool is_alphanumeric(char32_t c) {
  if (c < 0x80) return detail::is_ascii_letter(c) || detail::is_ascii_digit(c);
  return detail::is_alphabetic_beyond_ascii(c) || detail::is_numeric_beyond_ascii(c);
}

// The Lowercase and Uppercase properties.
inline bool is_lowercase(char32_t c) { return c < 0x80 ? c >= 'a' && c <= 'z' : detail::is_lowercase_beyond_ascii(c); }
inline bool is_uppercase(char32_t c) { return c < 0x80 ? c >= 'A' && c <= 'Z' : detail::is_uppercase_beyond_ascii(c); }

// The Ideographic property: CJK ideographs and the like, each a word of its own.
inline bool is_ideographic(char32_t c) { return c >= 0x80 && detail::is_ideographic_beyond_ascii(c); }

// A mark that combines with the character before it and takes room or none: general category Mc or Mn (an accent,
// a vowel sign, a shadda). Enclosing marks (Me) are not among them.
inline bool is_combining_mark(char32_t c) { return c >= 0x80 && detail::is_combining_mark_beyond_ascii(c); }

// An invisible character that steers how the text around it is shown or broken: general category Cf (a soft hyphen,
// a zero-width space, joiner or non-joiner, a direction mark, an emoji tag).
inline bool is_format(char32_t c) { return c >= 0x80 && detail::is_format_beyond_ascii(c); }

// Whether UTF-8 `text` holds at least one alphanumeric character.
bool has_alphanumeric(std::string_view text);

}  // namespace unicode
