#include "bridge/check_memo.h"

#include <algorithm>
#include <utility>

namespace keldo_bridge {

using ::keldo_text::ByteRange;

namespace {

// Compared a block at a time (string views compare with memcmp): the texts are the whole document, and differ
// in a few bytes.
constexpr std::size_t BLOCK = 256;

std::size_t common_prefix(std::string_view a, std::string_view b) {
  const std::size_t most = std::min(a.size(), b.size());
  std::size_t same = 0;
  while (same + BLOCK <= most && a.substr(same, BLOCK) == b.substr(same, BLOCK)) same += BLOCK;
  while (same < most && a[same] == b[same]) ++same;
  return same;
}

std::size_t common_suffix(std::string_view a, std::string_view b) {
  const std::size_t most = std::min(a.size(), b.size());
  std::size_t same = 0;
  while (same + BLOCK <= most && a.substr(a.size() - same - BLOCK, BLOCK) == b.substr(b.size() - same - BLOCK, BLOCK)) {
    same += BLOCK;
  }
  while (same < most && a[a.size() - same - 1] == b[b.size() - same - 1]) ++same;
  return same;
}

}  // namespace

ChangedLines changed_lines(std::string_view old_text, std::string_view new_text) {
  if (old_text == new_text) return {old_text.size(), old_text.size(), old_text.size()};
  const std::size_t prefix = common_prefix(old_text, new_text);
  const std::size_t suffix = common_suffix(old_text.substr(prefix), new_text.substr(prefix));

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
  dictionary_ = dictionary;
  text_ = std::move(text);
  misspelt_ = std::move(found);
  return misspelt_;
}

}  // namespace keldo_bridge
