#pragma once

// Byte-level UTF-8 facts the rope is built on. Any byte string is accepted: a character is a byte that is not a
// continuation byte, together with the continuation bytes that follow it. On well-formed UTF-8 this is exactly
// the scalar values; malformed bytes are kept as they are, decode as U+FFFD, and never lead an answer outside
// the text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lib/unicode/utf8.h"

namespace rope::utf8 {

inline bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// UTF-16 code units of the character that starts with this lead byte.
inline std::size_t utf16_units(char lead) {
  auto byte = static_cast<unsigned char>(lead);
  return byte >= 0xF0 && byte <= 0xF4 ? 2 : 1;
}

// Byte length of the character starting at `at` in `text`: the lead byte and the continuation bytes after it.
inline std::size_t char_length(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && is_continuation(text[end])) ++end;
  return end - at;
}

// The scalar value of one character's bytes; U+FFFD when they are not one well-formed UTF-8 sequence.
inline char32_t decode(std::string_view bytes) {
  unicode::Decoded decoded = unicode::decode(bytes, 0);
  return decoded.length == bytes.size() ? decoded.code_point : unicode::REPLACEMENT_CHARACTER;
}

}  // namespace rope::utf8
