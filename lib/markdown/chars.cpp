/*
 * Sorts the character on either side of a byte offset in UTF-8 text into white space, punctuation
 * or other, the classes that decide whether a delimiter run can open or close emphasis.
 */
#include "lib/markdown/chars.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace markdown {
namespace {

CharClass classify(UChar32 c) {
  // U8_PREV and U8_NEXT give a negative value for ill-formed bytes, which must not reach the
  // property lookups.
  if (c < 0) return CharClass::Other;
  if (c < 0x80) {
    auto a = static_cast<char>(c);
    if (is_ascii_whitespace(a)) return CharClass::Whitespace;
    if (is_ascii_punctuation(a)) return CharClass::Punctuation;
    return CharClass::Other;
  }
  // Of the separators only Zs counts: U+00A0 is white space, U+2028 is Other.
  if (u_charType(c) == U_SPACE_SEPARATOR) return CharClass::Whitespace;
  // Unicode punctuation: the general categories P* and S*.
  if (U_GET_GC_MASK(c) & (U_GC_P_MASK | U_GC_S_MASK)) return CharClass::Punctuation;
  return CharClass::Other;
}

}  // namespace

CharClass class_before(std::string_view text, std::size_t at) {
  if (at == 0) return CharClass::Whitespace;
  int32_t i = static_cast<int32_t>(at);
  UChar32 c;
  U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), 0, i, c);
  return classify(c);
}

CharClass class_at(std::string_view text, std::size_t at) {
  if (at >= text.size()) return CharClass::Whitespace;
  int32_t i = static_cast<int32_t>(at);
  UChar32 c;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, static_cast<int32_t>(text.size()), c);
  return classify(c);
}

}  // namespace markdown
