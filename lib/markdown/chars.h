#pragma once
// Character classes the Markdown grammar is written in.

#include <cstddef>
#include <string_view>

namespace markdown {

inline bool is_space_or_tab(char c) { return c == ' ' || c == '\t'; }
inline bool is_line_ending(char c) { return c == '\n' || c == '\r'; }
// Markdown's white space: space, tab, line feed, line tabulation, form feed, carriage return.
inline bool is_ascii_whitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_ascii_alnum(char c) { return is_ascii_alpha(c) || is_ascii_digit(c); }
inline bool is_ascii_punctuation(char c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}
inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// How a character next to a delimiter run counts for flanking.
enum class CharClass { Whitespace, Punctuation, Other };

// The class of the character that ends just before `at` (start of text counts as white space).
CharClass class_before(std::string_view text, std::size_t at);
// The class of the character that starts at `at` (end of text counts as white space).
CharClass class_at(std::string_view text, std::size_t at);

}  // namespace markdown
