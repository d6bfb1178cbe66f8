/*
 * Decodes the bytes of exactly one character: the lead byte gives the length and the top bits,
 * each continuation byte six more, and any ill-formed input gives U+FFFD.
 */
#include "lib/rope/utf8.h"

namespace rope::utf8 {

char32_t decode(std::string_view bytes) {
  constexpr char32_t kReplacement = 0xFFFD;
  if (bytes.empty()) return kReplacement;
  auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    length = 1;
    value = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return kReplacement;
  }
  if (bytes.size() != length) return kReplacement;
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(bytes[i])) return kReplacement;
    value = (value << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 passes the loop yet gives 0, below the
  // 0x800 where three-byte forms begin.
  bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (overlong || surrogate || value > 0x10FFFF) return kReplacement;
  return value;
}

}  // namespace rope::utf8
