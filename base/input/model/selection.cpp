#include "base/input/model/selection.h"

#include <string>

#include "base/text_boundary.h"

namespace base::input::selection {

namespace {

constexpr std::size_t CONTEXT = 128;

template <class Chars>
std::u32string take(Chars chars) {
  std::u32string taken;
  for (std::optional<char32_t> c = chars.next(); c && taken.size() < CONTEXT; c = chars.next()) taken += *c;
  return taken;
}

}  // namespace

ByteRange TextSelector::line_range(const rope::Rope& text, std::size_t offset) {
  const std::size_t row = text.offset_to_point(offset).row;
  return ByteRange{text.line_start(row), text.line_end(row)};
}

std::optional<ByteRange> TextSelector::word_range(const rope::Rope& text, std::size_t offset) {
  offset = text.clip_offset(offset, rope::Bias::Left);
  const std::optional<char32_t> ch = text.char_at(offset);
  if (!ch) return std::nullopt;
  rope::Chars after = text.chars_at(offset);
  after.next();  // `ch` itself
  const ByteRange range =
      text_boundary::word_range_from_chars(offset, *ch, take(text.reversed_chars_at(offset)), take(after));
  // Bytes that are not UTF-8 read as U+FFFD, whose length differs from theirs: keep the ends on the text's own
  // character boundaries.
  return ByteRange{text.clip_offset(range.start, rope::Bias::Left), text.clip_offset(range.end, rope::Bias::Right)};
}

}  // namespace base::input::selection
