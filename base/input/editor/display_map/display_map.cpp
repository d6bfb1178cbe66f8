#include "base/input/editor/display_map/display_map.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace base::input::display_map {

namespace {

// Bytes equal at the start of both texts.
std::size_t common_prefix(const rope::Rope& a, const rope::Rope& b) {
  auto mine = a.chunks();
  auto theirs = b.chunks();
  std::string_view x;
  std::string_view y;
  std::size_t same = 0;
  for (;;) {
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

void DisplayMap::adjust_folds_for_edit(const rope::Rope& old_text, ByteRange edited, std::string_view inserted) {
  settle();
  if (fold_map_.folded().empty() && fold_map_.candidates().empty()) return;
  const std::size_t first = old_text.offset_to_point(edited.start).row;
  const std::size_t last = old_text.offset_to_point(std::min(std::max(edited.start, edited.end), old_text.len())).row;
  const auto added = static_cast<std::ptrdiff_t>(std::count(inserted.begin(), inserted.end(), '\n'));
  fold_map_.adjust_folds_for_edit(first, last, added - static_cast<std::ptrdiff_t>(last - first));
}

void DisplayMap::on_text_changed(const rope::Rope& new_text, ByteRange edited, std::size_t inserted_len,
                                 text_wrapper::TextMeasurement& measurement) {
  settle();
  held().adjust_inline_metrics(edited, inserted_len);
  held().adjust_font_spans(edited, inserted_len);
  held().update(new_text, edited, inserted_len, measurement);
  refresh_folds_now();
}

void DisplayMap::follow_edit(const rope::Rope& old_text, ByteRange edited, std::string_view inserted,
                             const rope::Rope& new_text) {
  settle();
  // The range the rope replaced: an insertion keeps both ends on one side of a character, a reversed range is the
  // empty range at its start.
  const std::size_t start = old_text.clip_offset(edited.start, rope::Bias::Left);
  const std::size_t end =
      edited.start < edited.end ? std::max(start, old_text.clip_offset(edited.end, rope::Bias::Right)) : start;
  // Before the first full wrap only the folds follow, edit by edit: the rows come from that wrap, and a later
  // catch-up would see the edits of a batch as one range and drop the folds between them.
  if (!held().initialized()) {
    adjust_folds_for_edit(old_text, {start, end}, inserted);
    return;
  }
  if (!measurement_) return;
  // Rows wrapped for another text than the one edited (an edit that bypassed the map) are caught up whole.
  if (!(held().text() == old_text)) {
    catch_up(new_text, *measurement_);
    return;
  }
  adjust_folds_for_edit(old_text, {start, end}, inserted);
  // What the edit moved follows it now; the rows wait for their first reader (or for the fonts of the new text).
  held().adjust_inline_metrics({start, end}, inserted.size());
  held().adjust_font_spans({start, end}, inserted.size());
  waiting_ = WaitingEdit{new_text, {start, end}, inserted.size()};
}

void DisplayMap::settle() const {
  if (!waiting_) {
    if (folds_measured_ != held().measured_version()) refresh_folds_now();
    return;
  }
  const WaitingEdit edit = std::move(*waiting_);
  waiting_.reset();
  held().update(edit.text, edit.edited, edit.inserted_len, *measurement_);
  refresh_folds_now();
}

void DisplayMap::set_font_spans(text_wrapper::FontSpans spans, std::uint64_t source,
                                text_wrapper::TextMeasurement& measurement) {
  if (!waiting_) {
    held().set_font_spans(std::move(spans), source, measurement);
    refresh_folds_now();
    return;
  }
  const WaitingEdit edit = std::move(*waiting_);
  waiting_.reset();
  held().update_in_fonts(edit.text, edit.edited, edit.inserted_len, std::move(spans), source, measurement);
  refresh_folds_now();
}

void DisplayMap::catch_up(const rope::Rope& text, text_wrapper::TextMeasurement& measurement) {
  // Before the first full wrap there is nothing to catch up: that wrap takes the text as it is. An edit of this
  // very text keeps waiting for its fonts.
  if (!held().initialized() || (waiting_ && waiting_->text == text)) return;
  settle();
  const rope::Rope old_text = held().text();
  if (old_text == text) return;
  std::size_t prefix = common_prefix(old_text, text);
  // Keep the edit on character boundaries of both texts.
  while (prefix > 0 && !(old_text.is_char_boundary(prefix) && text.is_char_boundary(prefix))) --prefix;
  std::size_t suffix = common_suffix(old_text, text, std::min(old_text.len(), text.len()) - prefix);
  while (suffix > 0 &&
         !(old_text.is_char_boundary(old_text.len() - suffix) && text.is_char_boundary(text.len() - suffix))) {
    --suffix;
  }
  const ByteRange edited{prefix, old_text.len() - suffix};
  const std::size_t inserted_end = text.len() - suffix;
  adjust_folds_for_edit(old_text, edited, text.slice(prefix, inserted_end));
  on_text_changed(text, edited, inserted_end - prefix, measurement);
}

void DisplayMap::refresh_folds() {
  settle();
  refresh_folds_now();
}

void DisplayMap::refresh_folds_now() const {
  folds_measured_ = held().measured_version();
  if (fold_map_.active()) {
    fold_map_.rebuild(held());
  } else {
    fold_map_.mark_dirty(held().row_count());
  }
}

void DisplayMap::toggle_fold(std::size_t line) {
  settle();
  fold_map_.set_folded(line, !fold_map_.is_folded(line));
  refresh_folds_now();
}

DisplayPosition DisplayMap::buffer_pos_to_display_pos(std::size_t line, std::size_t column) const {
  settle();
  const WrapPosition position = wrap_map_.buffer_pos_to_wrap_pos(line, column);
  if (const std::optional<std::size_t> row = fold_map_.display_row_of(position.row)) return {*row, position.column};
  return {fold_map_.nearest_visible_display_row(position.row), 0};
}

std::size_t DisplayMap::buffer_line_to_display_row(std::size_t line) const {
  const text_wrapper::RowRange rows = wrapper().buffer_line_to_wrap_row_range(line);
  if (const std::optional<std::size_t> first = fold_map_.first_visible_row(rows)) {
    return *fold_map_.display_row_of(*first);
  }
  return fold_map_.nearest_visible_display_row(rows.start);
}

std::optional<text_wrapper::RowRange> DisplayMap::buffer_line_to_display_row_range(std::size_t line) const {
  const text_wrapper::RowRange rows = wrapper().buffer_line_to_wrap_row_range(line);
  const std::optional<std::size_t> first = fold_map_.first_visible_row(rows);
  if (!first) return std::nullopt;
  return text_wrapper::RowRange{*fold_map_.display_row_of(*first),
                                *fold_map_.display_row_of(*fold_map_.last_visible_row(rows)) + 1};
}

std::size_t DisplayMap::display_row_to_buffer_line(std::size_t display_row) const {
  settle();
  return wrapper().wrap_row_to_buffer_line(fold_map_.wrap_row_of(display_row));
}

}  // namespace base::input::display_map
