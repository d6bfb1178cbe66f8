/*
 * Finds the one span that differs between the text a display map last wrapped and the current
 * text. It measures the shared start, then the shared end within what is left, moves both back to
 * character boundaries, and passes the middle first to the folds and then to the wrapper.
 */
#include "base/input/base/element/wrapper_sync.h"

#include <algorithm>
#include <string_view>

namespace base::input::element {

namespace {

// Bytes equal at the start of both texts.
std::size_t common_prefix(const rope::Rope& a, const rope::Rope& b) {
  auto mine = a.chunks();
  auto theirs = b.chunks();
  std::string_view x;
  std::string_view y;
  std::size_t same = 0;
  for (;;) {
    // The two ropes may split their chunks at different places, so each side refills only when its
    // piece is used up: "ab|cd" against "abc|d" compares 2, 1 and 1 bytes.
    if (x.empty()) x = mine.next().value_or(std::string_view{});
    if (y.empty()) y = theirs.next().value_or(std::string_view{});
    if (x.empty() || y.empty()) return same;
    const std::size_t n = std::min(x.size(), y.size());
    const auto diff = std::mismatch(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n), y.begin());
    const auto equal = static_cast<std::size_t>(diff.first - x.begin());
    same += equal;
    if (equal < n) return same;
    x.remove_prefix(n);
    y.remove_prefix(n);
  }
}

// Bytes equal at the end of both texts, at most `limit`.
std::size_t common_suffix(const rope::Rope& a, const rope::Rope& b, std::size_t limit) {
  auto mine = a.reversed_chunks(0, a.len());
  auto theirs = b.reversed_chunks(0, b.len());
  std::string_view x;
  std::string_view y;
  std::size_t same = 0;
  while (same < limit) {
    if (x.empty()) x = mine.next().value_or(std::string_view{});
    if (y.empty()) y = theirs.next().value_or(std::string_view{});
    if (x.empty() || y.empty()) break;
    const std::size_t n = std::min({x.size(), y.size(), limit - same});
    std::size_t equal = 0;
    while (equal < n && x[x.size() - 1 - equal] == y[y.size() - 1 - equal]) ++equal;
    same += equal;
    if (equal < n) break;
    x.remove_suffix(n);
    y.remove_suffix(n);
  }
  return same;
}

}  // namespace

void sync_display_map(display_map::DisplayMap& map, const rope::Rope& text,
                      display_map::text_wrapper::TextMeasurement& measurement) {
  const rope::Rope old_text = map.wrapper().text();
  if (old_text == text) return;
  std::size_t prefix = common_prefix(old_text, text);
  // Keep the edit on character boundaries of both texts.
  while (prefix > 0 && !(old_text.is_char_boundary(prefix) && text.is_char_boundary(prefix))) --prefix;
  // The limit keeps the suffix off bytes the prefix already claimed. For "aa" turned into "aaa"
  // the prefix is 2 and the limit 0, so the edit is the empty range 2..2 with 1 byte inserted;
  // without it the range would end before it starts.
  std::size_t suffix = common_suffix(old_text, text, std::min(old_text.len(), text.len()) - prefix);
  // é (C3 A9) and ĩ (C4 A9) share only their last byte, so a suffix of 1 falls back to 0.
  while (suffix > 0 &&
         !(old_text.is_char_boundary(old_text.len() - suffix) && text.is_char_boundary(text.len() - suffix))) {
    --suffix;
  }
  const ByteRange edited{prefix, old_text.len() - suffix};
  const std::size_t inserted_end = text.len() - suffix;
  map.adjust_folds_for_edit(old_text, edited, text.slice(prefix, inserted_end));
  map.on_text_changed(text, edited, inserted_end - prefix, measurement);
}

}  // namespace base::input::element
