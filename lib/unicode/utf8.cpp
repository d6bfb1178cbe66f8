/*
 * Decodes, measures and writes UTF-8. One strict decoder recognises well-formed sequences and
 * reports failure as length 0; the forward and backward readers turn that into U+FFFD over a
 * single byte, so a scan over damaged text still advances. Finding character starts relies on the
 * same decoder, which keeps boundaries in step with what the readers consume.
 */
#include "lib/unicode/utf8.h"

namespace unicode {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed sequence that starts at `offset`, or 0 when none does (Unicode's table of
// well-formed UTF-8 byte sequences: no overlong forms, no surrogates, nothing above U+10FFFF).
Decoded decode_well_formed(std::string_view text, std::size_t offset) {
  // Reads the first byte unchecked, so the caller must pass an offset below the text's size.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + offset;
  const std::size_t available = text.size() - offset;
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return {lead, 1};
  std::uint8_t length;
  char32_t value;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // 0xC0 and 0xC1 are left out because they could only encode values below 0x80, which take one
  // byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    // The second byte's range narrows for four leads: after 0xE0 a byte below 0xA0 would encode
    // less than U+0800, and after 0xED one above 0x9F would give a surrogate. 0xF0 and 0xF4
    // likewise bound the value to U+10000 through U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  // Must come before the reads below, which would otherwise run past the end of a truncated
  // sequence.
  if (available < length) return {};
  if (bytes[1] < low || bytes[1] > high) return {};
  // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
  value = (value << 6) | (bytes[1] & 0x3F);
  for (std::uint8_t i = 2; i < length; ++i) {
    if (!is_continuation(bytes[i])) return {};
    value = (value << 6) | (bytes[i] & 0x3F);
  }
  return {value, length};
}

}  // namespace

Decoded detail::decode_beyond_ascii(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return {};
  const Decoded decoded = decode_well_formed(text, offset);
  if (decoded.length == 0) return {REPLACEMENT_CHARACTER, 1};
  return decoded;
}

Decoded decode_before(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  if (offset == 0) return {};
  // Only the nearest byte that is not a continuation byte can start the character; a well-formed sequence from
  // there must end exactly at the offset, otherwise the last byte stands alone.
  std::size_t start = offset - 1;
  // A sequence has at most four bytes, so looking further back is pointless and the cost stays
  // constant.
  const std::size_t lowest = offset >= 4 ? offset - 4 : 0;
  while (start > lowest && is_continuation(static_cast<unsigned char>(text[start]))) --start;
  const Decoded decoded = decode_well_formed(text, start);
  // For C3 A9 80 with offset 3, the sequence found at 0 ends at 2, so the stray 80 is read alone
  // as U+FFFD.
  if (decoded.length != 0 && start + decoded.length == offset) return decoded;
  const auto last = static_cast<unsigned char>(text[offset - 1]);
  if (last < 0x80) return {last, 1};
  return {REPLACEMENT_CHARACTER, 1};
}

bool starts_char(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return offset == text.size();
  if (!is_continuation(static_cast<unsigned char>(text[offset]))) return true;
  // A continuation byte starts a character only when it is not inside a well-formed sequence.
  std::size_t start = offset;
  const std::size_t lowest = offset >= 3 ? offset - 3 : 0;
  while (start > lowest && is_continuation(static_cast<unsigned char>(text[start]))) --start;
  // No lead byte within three bytes, so nothing can cover this one.
  if (is_continuation(static_cast<unsigned char>(text[start]))) return true;
  const Decoded decoded = decode_well_formed(text, start);
  // A failed decode has length 0 and so gives true: each byte of a broken sequence starts its own
  // character.
  return start + decoded.length <= offset;
}

std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Decoded decoded = decode(text, at);
    // Code points above U+FFFF take a surrogate pair in UTF-16.
    units += decoded.code_point > 0xFFFF ? 2 : 1;
    at += decoded.length;
  }
  return units;
}

void append_utf8(std::string& out, char32_t c) {
  // Surrogates and values past U+10FFFF have no UTF-8 form; utf8_length makes the same
  // substitution so that its result matches the bytes written here.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = REPLACEMENT_CHARACTER;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::size_t utf8_length(char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = REPLACEMENT_CHARACTER;
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

std::size_t utf8_length(std::u32string_view code_points) {
  std::size_t length = 0;
  for (const char32_t c : code_points) length += utf8_length(c);
  return length;
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  // Only a first estimate: an invalid byte grows to the three bytes of U+FFFD.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Decoded decoded = decode(text, at);
    append_utf8(out, decoded.code_point);
    at += decoded.length;
  }
  return out;
}

}  // namespace unicode
