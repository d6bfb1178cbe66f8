#pragma once
// UTF-8 decoding that never fails. Every position is a byte offset into the caller's text.
//
// Invalid input: a byte that does not begin a well-formed UTF-8 sequence (a stray continuation byte, a truncated
// or overlong sequence, an encoded surrogate, a value above U+10FFFF, the bytes C0, C1, F5 to FF) decodes as
// U+FFFD with a length of one byte, and decoding goes on with the next byte. So every walk over a text advances
// by at least one byte, and forward and backward walks agree on where characters start. (A U+FFFD written in the
// text takes three bytes: a length of one tells an invalid byte apart.)

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace unicode {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

struct Decoded {
  char32_t code_point = 0;
  std::uint8_t length = 0;  // bytes taken from the text; 0 only at or past its end
};

namespace detail {
Decoded decode_beyond_ascii(std::string_view text, std::size_t offset);
}

// The character that starts at `offset`; {0, 0} at or past the end.
inline Decoded decode(std::string_view text, std::size_t offset) {
  if (offset < text.size() && static_cast<unsigned char>(text[offset]) < 0x80) {
    return {static_cast<char32_t>(text[offset]), 1};
  }
  return detail::decode_beyond_ascii(text, offset);
}

// The character that ends at `offset` (the last one before it); {0, 0} at offset 0. An offset past the end is
// taken as the end.
Decoded decode_before(std::string_view text, std::size_t offset);

// Whether a character starts at `offset` in a forward walk from the text's start (true at the end, false past it
// and inside a well-formed multi-byte sequence).
bool starts_char(std::string_view text, std::size_t offset);

// The length of the text's leading run of ASCII bytes: the part a caller may read byte by byte.
inline std::size_t ascii_prefix(std::string_view text) {
  constexpr std::uint64_t HIGH_BITS = 0x8080808080808080;
  std::size_t at = 0;
  for (std::uint64_t block; at + sizeof block <= text.size(); at += sizeof block) {  // eight bytes at a time
    std::memcpy(&block, text.data() + at, sizeof block);
    if (block & HIGH_BITS) break;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}

// The number of UTF-16 code units the text takes: two for each character above U+FFFF, one for every other
// character (an invalid byte, read as U+FFFD, takes one).
std::size_t utf16_length(std::string_view text);

// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF append U+FFFD.
void append_utf8(std::string& out, char32_t code_point);

// The number of bytes append_utf8 appends for a code point, and for each of a sequence of them.
std::size_t utf8_length(char32_t code_point);
std::size_t utf8_length(std::u32string_view code_points);

// The text with every byte that does not start a well-formed sequence replaced by U+FFFD, for text that
// crosses into the program from outside and must be valid UTF-8 from then on.
std::string valid_utf8(std::string_view text);

}  // namespace unicode
