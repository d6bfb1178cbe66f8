#pragma once
// The Unicode property values that the segmentation rules read, looked up through ICU. Shared by the grapheme and
// word segmenters; not part of the facility's public interface. ASCII, the bulk of most texts, is answered inline.

#include <unicode/uchar.h>

#include <array>
#include <cstdint>

namespace unicode::detail {

// Grapheme_Cluster_Break values (ICU's numbering).
using GraphemeBreak = UGraphemeClusterBreak;
// Word_Break values (ICU's numbering).
using WordBreak = UWordBreakValues;

GraphemeBreak grapheme_break_beyond_ascii(char32_t c);
WordBreak word_break_beyond_ascii(char32_t c);
bool is_extended_pictographic_beyond_ascii(char32_t c);
bool is_conjunct_consonant_beyond_ascii(char32_t c);

inline GraphemeBreak grapheme_break(char32_t c) {
  if (c >= 0x80) return grapheme_break_beyond_ascii(c);
  if (c == '\r') return U_GCB_CR;
  if (c == '\n') return U_GCB_LF;
  return c < 0x20 || c == 0x7F ? U_GCB_CONTROL : U_GCB_OTHER;
}

constexpr WordBreak ascii_word_break(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return U_WB_ALETTER;
  if (c >= '0' && c <= '9') return U_WB_NUMERIC;
  if (c == '_') return U_WB_EXTENDNUMLET;
  if (c == '\'') return U_WB_SINGLE_QUOTE;
  if (c == '"') return U_WB_DOUBLE_QUOTE;
  if (c == '.') return U_WB_MIDNUMLET;
  if (c == ':') return U_WB_MIDLETTER;
  if (c == ',' || c == ';') return U_WB_MIDNUM;
  if (c == ' ') return U_WB_WSEGSPACE;
  if (c == '\n') return U_WB_LF;
  if (c == '\r') return U_WB_CR;
  if (c == '\v' || c == '\f') return U_WB_NEWLINE;
  return U_WB_OTHER;
}

inline constexpr std::array<std::uint8_t, 0x80> ASCII_WORD_BREAK = [] {
  std::array<std::uint8_t, 0x80> values{};
  for (char32_t c = 0; c < 0x80; ++c) values[c] = static_cast<std::uint8_t>(ascii_word_break(c));
  return values;
}();

inline WordBreak word_break(char32_t c) {
  return c < 0x80 ? static_cast<WordBreak>(ASCII_WORD_BREAK[c]) : word_break_beyond_ascii(c);
}

inline bool is_extended_pictographic(char32_t c) { return c >= 0x80 && is_extended_pictographic_beyond_ascii(c); }

// Indic conjuncts: in the scripts whose virama links two consonants into one cluster (Devanagari, Bengali,
// Gujarati, Oriya, Telugu, Malayalam), a consonant, the virama, and the marks that may stand between them.
inline bool is_conjunct_consonant(char32_t c) { return c >= 0x900 && is_conjunct_consonant_beyond_ascii(c); }
bool is_conjunct_linker(char32_t c);
bool is_conjunct_extend(char32_t c);  // a combining mark (class above 0) or a zero width joiner

}  // namespace unicode::detail
