#pragma once
// The Unicode property values that the segmentation rules read, looked up through ICU. Shared by the grapheme and
// word segmenters; not part of the facility's public interface.

#include <unicode/uchar.h>

#include <cstdint>

namespace unicode::detail {

// Grapheme_Cluster_Break values (ICU's numbering).
using GraphemeBreak = UGraphemeClusterBreak;
// Word_Break values (ICU's numbering).
using WordBreak = UWordBreakValues;

GraphemeBreak grapheme_break(char32_t c);
WordBreak word_break(char32_t c);
bool is_extended_pictographic(char32_t c);

// Indic conjuncts: in the scripts whose virama links two consonants into one cluster (Devanagari, Bengali,
// Gujarati, Oriya, Telugu, Malayalam), a consonant, the virama, and the marks that may stand between them.
bool is_conjunct_consonant(char32_t c);
bool is_conjunct_linker(char32_t c);
bool is_conjunct_extend(char32_t c);  // a combining mark (class above 0) or a zero width joiner

}  // namespace unicode::detail
