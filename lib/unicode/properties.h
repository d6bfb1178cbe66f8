#pragma once
// Character properties from the Unicode Character Database (through ICU).

namespace unicode {

// The White_Space property: tab to carriage return, space, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000.
bool is_white_space(char32_t c);
// The Alphabetic property.
bool is_alphabetic(char32_t c);
// A numeric character: general category Nd, Nl or No.
bool is_numeric(char32_t c);
// Alphabetic or numeric; letters of every script and every kind of digit.
bool is_alphanumeric(char32_t c);
// The Lowercase and Uppercase properties.
bool is_lowercase(char32_t c);
bool is_uppercase(char32_t c);

}  // namespace unicode
