#include "lib/unicode/break_classes.h"

#include <unicode/uscript.h>

#include <array>

namespace unicode::detail {
namespace {

// Most text is ASCII: its values are read once from ICU into small tables.
constexpr char32_t TABLE_SIZE = 0x80;

struct AsciiTables {
  std::array<std::uint8_t, TABLE_SIZE> grapheme{};
  std::array<std::uint8_t, TABLE_SIZE> word{};
  AsciiTables() {
    for (char32_t c = 0; c < TABLE_SIZE; ++c) {
      grapheme[c] = static_cast<std::uint8_t>(u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK));
      word[c] = static_cast<std::uint8_t>(u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_WORD_BREAK));
    }
  }
};

const AsciiTables& ascii_tables() {
  static const AsciiTables tables;
  return tables;
}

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
    default:
      return false;
  }
}

bool has_indic_category(char32_t c, UIndicSyllabicCategory category) {
  // Every character of those scripts lies above U+0900; below it the lookups are skipped.
  return c >= 0x900 &&
         u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_INDIC_SYLLABIC_CATEGORY) == category &&
         in_conjunct_script(c);
}

}  // namespace

GraphemeBreak grapheme_break(char32_t c) {
  if (c < TABLE_SIZE) return static_cast<GraphemeBreak>(ascii_tables().grapheme[c]);
  return static_cast<GraphemeBreak>(u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK));
}

WordBreak word_break(char32_t c) {
  if (c < TABLE_SIZE) return static_cast<WordBreak>(ascii_tables().word[c]);
  return static_cast<WordBreak>(u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_WORD_BREAK));
}

bool is_extended_pictographic(char32_t c) {
  return c >= TABLE_SIZE && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC);
}

bool is_conjunct_consonant(char32_t c) { return has_indic_category(c, U_INSC_CONSONANT); }

bool is_conjunct_linker(char32_t c) { return has_indic_category(c, U_INSC_VIRAMA); }

bool is_conjunct_extend(char32_t c) {
  if (c < 0x300) return false;
  const GraphemeBreak value = grapheme_break(c);
  return value == U_GCB_ZWJ || (value == U_GCB_EXTEND && u_getCombiningClass(static_cast<UChar32>(c)) != 0);
}

}  // namespace unicode::detail
