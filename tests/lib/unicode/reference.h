#pragma once
// Random texts and ICU's own break iterators, to check the segmenters against an independent implementation of the
// same rules.

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <cstddef>
#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/unicode/utf8.h"

namespace unicode::testing {

inline constexpr char32_t INVALID_BYTE = 0x110000;

// A text of `length` characters drawn from `pool` (INVALID_BYTE stands for the byte 0xFF).
inline std::string random_text(std::mt19937& random, std::span<const char32_t> pool, std::size_t length) {
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    const char32_t c = pool[pick(random)];
    if (c == INVALID_BYTE) {
      text.push_back('\xFF');
    } else {
      append_utf8(text, c);
    }
  }
  return text;
}

// The boundaries ICU's iterator of a kind finds in a text, 0 and the text length included.
inline std::vector<std::size_t> icu_boundaries(UBreakIteratorType kind, std::string_view text) {
  UErrorCode error = U_ZERO_ERROR;
  UBreakIterator* iterator = ubrk_open(kind, "", nullptr, 0, &error);
  UText utf8 = UTEXT_INITIALIZER;
  utext_openUTF8(&utf8, text.data(), static_cast<int64_t>(text.size()), &error);
  ubrk_setUText(iterator, &utf8, &error);
  std::vector<std::size_t> boundaries;
  for (int32_t at = ubrk_first(iterator); at != UBRK_DONE; at = ubrk_next(iterator)) {
    boundaries.push_back(static_cast<std::size_t>(at));
  }
  ubrk_close(iterator);
  utext_close(&utf8);
  return boundaries;
}

// The text of each segment, in order.
template <typename Segments>
std::vector<std::string> segment_texts(std::string_view text, const Segments& segments) {
  std::vector<std::string> out;
  for (const auto& s : segments) out.emplace_back(text.substr(s.start, s.end - s.start));
  return out;
}

// 0 and the end of each segment: the boundaries, as icu_boundaries lists them.
template <typename Segments>
std::vector<std::size_t> segment_boundaries(const Segments& segments) {
  std::vector<std::size_t> out = {0};
  for (const auto& s : segments) out.push_back(s.end);
  return out;
}

// The code points of a text, for failure messages.
inline std::string describe(std::string_view text) {
  std::string out;
  for (std::size_t offset = 0; offset < text.size();) {
    const Decoded decoded = decode(text, offset);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X ", static_cast<unsigned>(decoded.code_point));
    out += buffer;
    offset += decoded.length;
  }
  return out;
}

}  // namespace unicode::testing
