#pragma once
// Full Unicode case mapping (the language-neutral mappings, including those that change the length: 'ß' upper-cases
// to "SS", 'İ' lower-cases to "i̇"). Bytes that are not valid UTF-8 are copied through unchanged.

#include <string>
#include <string_view>

namespace unicode {

// The full lowercase mapping of one character on its own, appended to `out`.
void append_lowercase(std::string& out, char32_t c);
// The full uppercase mapping of one character on its own, appended to `out`.
void append_uppercase(std::string& out, char32_t c);

// Every character replaced by its own full lowercase mapping, without looking at its neighbours (so a capital sigma
// always becomes 'σ').
std::string lowercase_chars(std::string_view text);

// The full lowercase mapping of a string: as `lowercase_chars`, except that a capital sigma that ends a word becomes
// the final form 'ς'.
std::string lowercase(std::string_view text);

// The full uppercase mapping of a string.
std::string uppercase(std::string_view text);

}  // namespace unicode
