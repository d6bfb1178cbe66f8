/*
 * Looks up in ICU the character properties that segmentation reads. The break values and the
 * pictographic flag come straight from one property each, while the tests for conjunct consonants
 * and linkers also require one of six Indic scripts.
 */
#include "lib/unicode/break_classes.h"

#include <unicode/uscript.h>

namespace unicode::detail {
namespace {

bool in_conjunct_script(char32_t c) {
  UErrorCode error = U_ZERO_ERROR;
  switch (uscript_getScript(static_cast<UChar32>(c), &error)) {
    case USCRIPT_DEVANAGARI:
    case USCRIPT_BENGALI:
    case USCRIPT_GUJARATI:
    case USCRIPT_ORIYA:
    case USCRIPT_TELUGU:
    case USCRIPT_MALAYALAM:
      return true;
    // Other scripts have consonants and viramas too, but theirs do not count as conjuncts here. A
    // value that ICU rejects as no code point also ends up here.
    default:
      return false;
  }
}

bool has_indic_category(char32_t c, UIndicSyllabicCategory category) {
  // Every character of those scripts lies above U+0900; below it the lookups are skipped.
  return c >= 0x900 && u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_INDIC_SYLLABIC_CATEGORY) == category &&
         in_conjunct_script(c);
}

}  // namespace

GraphemeBreak grapheme_break_beyond_ascii(char32_t c) {
  return static_cast<GraphemeBreak>(u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK));
}

WordBreak word_break_beyond_ascii(char32_t c) {
  return static_cast<WordBreak>(u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_WORD_BREAK));
}

bool is_extended_pictographic_beyond_ascii(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC);
}

bool is_conjunct_consonant_beyond_ascii(char32_t c) { return has_indic_category(c, U_INSC_CONSONANT); }

bool is_conjunct_linker(char32_t c) { return has_indic_category(c, U_INSC_VIRAMA); }

bool is_conjunct_extend(char32_t c) {
  if (c < 0x300) return false;
  const GraphemeBreak value = grapheme_break(c);
  // The joiner needs its own test because its combining class is 0. Other extending characters of
  // class 0, such as U+200C, are refused, while a Devanagari virama (class 9) passes here as well
  // as being a linker.
  return value == U_GCB_ZWJ || (value == U_GCB_EXTEND && u_getCombiningClass(static_cast<UChar32>(c)) != 0);
}

}  // namespace unicode::detail
