#include "base/input/model/selection.h"

#include <string>

#include "base/text_boundary.h"
#include "lib/unicode/utf8.h"

namespace base::input::selection {

namespace {

constexpr std::size_t RUN = 128;  // the most characters a word or a run of spaces takes each way
// How far the characters read go past the run's reach at first: the cluster that the reach cuts is selected whole,
// and it is rarely longer.
constexpr std::size_t CLUSTER_REACH = 32;

template <class Chars>
std::u32string take(Chars chars, std::size_t most) {
  std::u32string taken;
  for (std::optional<char32_t> c = chars.next(); c && taken.size() < most; c = chars.next()) taken += *c;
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
  const std::size_t ch_size = unicode::utf8_length(*ch);
  for (std::size_t reach = RUN + CLUSTER_REACH;; reach *= 2) {
    const std::u32string before = take(text.reversed_chars_at(offset), reach);
    rope::Chars after_chars = text.chars_at(offset);
    after_chars.next();  // `ch` itself
    const std::u32string after = take(after_chars, reach);
    const ByteRange range = text_boundary::word_range_from_chars(offset, *ch, before, after);
    // A range out to the edge of what was read may end in a cluster that goes on beyond it: read further.
    const bool cut_before = before.size() == reach && range.start + unicode::utf8_length(before) <= offset;
    const bool cut_after = after.size() == reach && range.end >= offset + ch_size + unicode::utf8_length(after);
    if (cut_before || cut_after) continue;
    // Bytes that are not UTF-8 read as U+FFFD, whose length differs from theirs: keep the ends on the text's own
    // character boundaries.
    return ByteRange{text.clip_offset(range.start, rope::Bias::Left), text.clip_offset(range.end, rope::Bias::Right)};
  }
}

}  // namespace base::input::selection
