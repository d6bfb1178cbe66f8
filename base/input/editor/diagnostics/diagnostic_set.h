#pragma once

// An editor's diagnostics over the text they were made for, kept in a summarised tree so that lookups by offset
// and by visible range skip what cannot match.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "base/input/editor/diagnostics/diagnostic.h"
#include "base/input/model/range.h"
#include "lib/rope/rope.h"
#include "lib/rope/sum_tree.h"

namespace base::input::diagnostics {

// What the entry tree knows of a run of entries sorted by start: how many, the first and last start, and the
// furthest end, so that a search by offset or range skips every subtree that cannot hold a match.
struct EntrySpan {
  std::size_t count = 0;
  std::size_t first_start = 0;
  std::size_t last_start = 0;
  std::size_t max_end = 0;

  EntrySpan& operator+=(const EntrySpan& after) {
    if (after.count == 0) return *this;
    if (count == 0) return *this = after;
    count += after.count;
    last_start = after.last_start;
    max_end = std::max(max_end, after.max_end);
    return *this;
  }
  // Whether an entry of this run may touch the bytes [start, end], ends included.
  bool may_touch(std::size_t start, std::size_t end) const {
    return count > 0 && first_start <= end && max_end >= start;
  }
};

// A diagnostic with its byte range in the text it was made for.
struct DiagnosticEntry {
  Diagnostic diagnostic;
  ByteRange range;

  EntrySpan summary() const { return {1, range.start, range.start, range.end}; }
  friend bool operator==(const DiagnosticEntry&, const DiagnosticEntry&) = default;
};

// An editor's diagnostics: entries sorted by start over a snapshot of the text they refer to. Any edit empties
// the set, so a stored range never refers to an edited text.
class DiagnosticSet {
 public:
  explicit DiagnosticSet(rope::Rope text) : text_(std::move(text)) {}

  // Holds the new text and drops every entry.
  void reset(rope::Rope text);
  // Adds diagnostics for the held text, after those of an equal start. A range is ordered, clamped to the text
  // and widened to character boundaries.
  void insert(std::vector<DiagnosticEntry> entries);

  // The first entry, in start order, whose range covers the offset (start <= offset <= end).
  std::optional<DiagnosticEntry> for_offset(std::size_t offset) const;
  // The entries that reach into [start, end): in start order, from the first whose end reaches `start`, while
  // their start is before `end`.
  std::vector<DiagnosticEntry> entries_in(ByteRange visible) const;

  const rope::Rope& text() const { return text_; }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

 private:
  rope::Rope text_;
  rope::SumTree<DiagnosticEntry, EntrySpan> entries_;
};

}  // namespace base::input::diagnostics
