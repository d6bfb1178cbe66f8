#include "base/text_boundary.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"

namespace base::text_boundary {

namespace {

constexpr std::size_t MAX_RUN = 128;

enum class WordClass : std::uint8_t { Word, Newline, Whitespace, Other };

WordClass classify(char32_t c) {
  const bool ascii_alphanumeric = (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  if (c == U'_' || ascii_alphanumeric || (c >= 0x00C0 && c <= 0x024F) || (c >= 0x0300 && c <= 0x036F) ||
      (c >= 0x0400 && c <= 0x04FF) || (c >= 0x1E00 && c <= 0x1EFF)) {
    return WordClass::Word;
  }
  if (c == U'\n' || c == U'\r') return WordClass::Newline;
  if (c == U' ' || c == U'\t' || c == 0x0B || c == 0x0C || (c >= 0x80 && unicode::is_white_space(c))) {
    return WordClass::Whitespace;
  }
  return WordClass::Other;
}

std::size_t utf8_length(char32_t c) {
  std::string encoded;
  unicode::append_utf8(encoded, c);
  return encoded.size();
}

// Byte length of the leading characters of `chars` that continue a run of class `run`.
std::size_t run_length(WordClass run, std::u32string_view chars) {
  if (run != WordClass::Word && run != WordClass::Whitespace) return 0;
  std::size_t bytes = 0;
  for (char32_t c : chars.substr(0, MAX_RUN)) {
    if (classify(c) != run) break;
    bytes += utf8_length(c);
  }
  return bytes;
}

}  // namespace

input::ByteRange word_range_from_chars(std::size_t index, char32_t ch, std::u32string_view before,
                                       std::u32string_view after) {
  const WordClass run = classify(ch);
  const std::size_t start = index - std::min(index, run_length(run, before));
  return input::ByteRange{start, index + utf8_length(ch) + run_length(run, after)};
}

}  // namespace base::text_boundary
