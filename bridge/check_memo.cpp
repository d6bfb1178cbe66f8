/*
 * Answers a spelling check by combining old and new results. The stored text is compared with the
 * new one to find a stretch of changed lines; ranges before it are kept, the stretch is checked
 * again, and ranges after it are shifted. The dictionary state, text and ranges are then replaced
 * together, since each call relies on all three describing the same check.
 */
#include "bridge/check_memo.h"

#include <algorithm>
#include <utility>

#include "lib/text/shared_ends.h"

namespace keldo_bridge {

using ::keldo_text::ByteRange;

ChangedLines changed_lines(std::string_view old_text, std::string_view new_text) {
  // Equal texts give an empty stretch at the very end, so every old range counts as lying before
  // it.
  if (old_text == new_text) return {old_text.size(), old_text.size(), old_text.size()};
  const ::keldo_text::TextEdit edit = ::keldo_text::edit_between(old_text, new_text);
  const std::size_t prefix = edit.start;
  const std::size_t suffix = new_text.size() - edit.end;

  const std::size_t line_feed_before = new_text.rfind('\n', prefix == 0 ? 0 : prefix - 1);
  ChangedLines lines;
  lines.start = prefix == 0 || line_feed_before == std::string_view::npos ? 0 : line_feed_before + 1;
  // The line feed that ends the stretch lies in the common suffix, so the stretch ends after a line feed in both
  // texts alike.
  const std::size_t line_feed_after = new_text.find('\n', new_text.size() - suffix);
  if (line_feed_after == std::string_view::npos) {
    lines.old_end = old_text.size();
    lines.new_end = new_text.size();
  } else {
    lines.new_end = line_feed_after + 1;
    // Measured from the end, as the tails are equal: with sizes 10 (old) and 12 (new), a new end
    // of 8 gives an old end of 6. The subtraction may wrap, but the unsigned addition brings it
    // back.
    lines.old_end = lines.new_end - new_text.size() + old_text.size();
  }
  return lines;
}

const std::vector<ByteRange>& CheckMemo::misspelt(std::string text, std::uint64_t dictionary, const Check& check) {
  std::vector<ByteRange> found;
  found.reserve(misspelt_.size() + 16);
  if (dictionary_ != dictionary) {
    found = check(text);
  } else {
    const ChangedLines lines = changed_lines(text_, text);
    auto kept = misspelt_.begin();
    for (; kept != misspelt_.end() && kept->end <= lines.start; ++kept) found.push_back(*kept);
    for (const ByteRange& range : check(std::string_view(text).substr(lines.start, lines.new_end - lines.start))) {
      found.push_back({range.start + lines.start, range.end + lines.start});
    }
    // Words lie within one line, so none of the old answer straddles the stretch's ends.
    kept = std::ranges::lower_bound(kept, misspelt_.end(), lines.old_end, {}, &ByteRange::start);
    for (; kept != misspelt_.end(); ++kept) {
      found.push_back({kept->start - lines.old_end + lines.new_end, kept->end - lines.old_end + lines.new_end});
    }
  }
  // Stored only after the check has returned, so a check that throws leaves the previous answer
  // whole.
  dictionary_ = dictionary;
  text_ = std::move(text);
  misspelt_ = std::move(found);
  return misspelt_;
}

}  // namespace keldo_bridge
