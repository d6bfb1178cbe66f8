/*
 * Places diagnostics in a tree sorted by start and answers lookups by offset and by byte range
 * from it. Insertion first fits each range to the held text, so the lookups compare plain byte
 * offsets. They skip subtrees by summary, then check the entries they reach.
 */
#include "base/input/editor/diagnostics/diagnostic_set.h"

namespace base::input::diagnostics {

void DiagnosticSet::reset(rope::Rope text) {
  text_ = std::move(text);
  entries_ = {};
}

void DiagnosticSet::insert(std::vector<DiagnosticEntry> entries) {
  for (DiagnosticEntry& entry : entries) {
    const auto [low, high] = std::minmax(entry.range.start, entry.range.end);
    entry.range = {text_.clip_offset(low, rope::Bias::Left), text_.clip_offset(high, rope::Bias::Right)};
    const std::size_t start = entry.range.start;
    const std::size_t at = entries_.find([start](const EntrySpan& through) { return through.last_start > start; });
    entries_.splice(at, at, {std::move(entry)});
  }
}

std::optional<DiagnosticEntry> DiagnosticSet::for_offset(std::size_t offset) const {
  std::optional<DiagnosticEntry> found;
  entries_.visit_where([offset](const EntrySpan& span) { return span.may_touch(offset, offset); },
                       [&](const DiagnosticEntry& entry, const EntrySpan&) {
                         // A summary joins the first start and the furthest end of different
                         // entries: [0, 2) and [8, 9) together may touch 5, yet neither covers it.
                         if (entry.range.start > offset || entry.range.end < offset) return true;
                         found = entry;
                         return false;
                       });
  return found;
}

std::vector<DiagnosticEntry> DiagnosticSet::entries_in(ByteRange visible) const {
  std::vector<DiagnosticEntry> found;
  if (visible.end <= visible.start) return found;
  // may_touch includes its end, hence the last visible byte; the check above keeps this
  // subtraction from wrapping at 0.
  entries_.visit_where([&](const EntrySpan& span) { return span.may_touch(visible.start, visible.end - 1); },
                       [&](const DiagnosticEntry& entry, const EntrySpan&) {
                         if (entry.range.end >= visible.start) found.push_back(entry);
                         return true;
                       });
  return found;
}

}  // namespace base::input::diagnostics
