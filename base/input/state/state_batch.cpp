/*
 * Prepares a batch of text replacements and derives the carets and change event that result.
 * Ranges are clipped to characters first, because widening can make neighbours overlap, and then
 * sorted so that those later in the text are applied first. Caret positions are computed from
 * pre-batch ranges and a running length difference, while the change extent is fed each edit
 * against the text as it stands at that moment. The functions share no state; fresh caret ids come
 * from the selections passed in.
 */
#include "base/input/state/state_batch.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

#include "lib/rope/rope.h"

namespace base::input::state {

void clip_to_characters(std::vector<RangeEdit>& edits, const rope::Rope& text) {
  for (RangeEdit& edit : edits) {
    const std::size_t start = text.clip_offset(edit.range.start, rope::Bias::Left);
    const std::size_t end = edit.range.start < edit.range.end
                                ? std::max(start, text.clip_offset(edit.range.end, rope::Bias::Right))
                                : start;
    edit.range = {start, end};
  }
}

void order_edits(std::vector<RangeEdit>& edits, bool merge) {
  std::stable_sort(edits.begin(), edits.end(),
                   [](const RangeEdit& a, const RangeEdit& b) { return a.range.start > b.range.start; });
  if (!merge) return;
  std::vector<RangeEdit> kept;
  kept.reserve(edits.size());
  for (RangeEdit& edit : edits) {
    if (!kept.empty()) {
      RangeEdit& last = kept.back();
      // The last kept edit has the lowest start so far, so comparing with it alone finds an
      // overlap. With 5..9 and then 3..6, 6 > 5 merges them into 3..9 and the text of 3..6 is
      // dropped; 3..5 would only touch and stay separate.
      if (edit.range.end > last.range.start) {
        last.range = {std::min(last.range.start, edit.range.start), std::max(last.range.end, edit.range.end)};
        continue;
      }
      if (edit.range == last.range) continue;
    }
    kept.push_back(std::move(edit));
  }
  edits = std::move(kept);
}

std::vector<cursor::Selection> selections_before_edit(const std::vector<cursor::Selection>& selections,
                                                      undo_manager::ChangeKind kind) {
  using undo_manager::ChangeKind;
  if (kind != ChangeKind::Backspace && kind != ChangeKind::Delete) return selections;
  std::vector<cursor::Selection> carets;
  carets.reserve(selections.size());
  for (const cursor::Selection& s : selections) {
    // Backspace over 4..5 restores a caret at 5, Delete over the same range one at 4; ids are
    // kept.
    const std::size_t at = kind == ChangeKind::Backspace ? s.end : s.start;
    carets.push_back(cursor::Selection{std::nullopt, s.id, at, at, false});
  }
  return carets;
}

std::vector<cursor::Selection> carets_after_edits(const std::vector<RangeEdit>& edits,
                                                  const std::vector<cursor::Selection>& before, std::size_t final_len,
                                                  cursor::Selections& selections) {
  struct Entry {
    std::size_t start;
    std::size_t end;
    std::size_t caret;
    bool used;
  };
  std::vector<const RangeEdit*> ascending;
  ascending.reserve(edits.size());
  for (const RangeEdit& edit : edits) ascending.push_back(&edit);
  std::stable_sort(ascending.begin(), ascending.end(),
                   [](const RangeEdit* a, const RangeEdit* b) { return a->range.start < b->range.start; });

  // Signed running delta: a deletion shrinks the text, and unsigned arithmetic would wrap.
  std::ptrdiff_t delta = 0;
  std::vector<Entry> table;
  table.reserve(ascending.size());
  for (const RangeEdit* edit : ascending) {
    const auto inserted = static_cast<std::ptrdiff_t>(edit->text.size());
    // Replacing 2..4 with three bytes puts the caret at 5 and leaves delta at +1, so one byte
    // inserted at 6 has its caret at 6 + 1 + 1 = 8.
    const std::ptrdiff_t caret = static_cast<std::ptrdiff_t>(edit->range.start) + inserted + delta;
    const std::size_t clamped = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(caret, 0)), final_len);
    table.push_back({edit->range.start, edit->range.end, clamped, false});
    const std::size_t removed = edit->range.end > edit->range.start ? edit->range.end - edit->range.start : 0;
    delta += inserted - static_cast<std::ptrdiff_t>(removed);
  }
  const auto key_less = [](const Entry& e, std::tuple<std::size_t, std::size_t> key) {
    return std::tie(e.start, e.end) < key;
  };

  std::vector<cursor::Selection> carets;
  carets.reserve(table.size());
  for (const cursor::Selection& s : before) {
    auto it = std::lower_bound(table.begin(), table.end(), std::tuple{s.start, s.end}, key_less);
    // Equal ranges may appear more than once; take the first one not used yet.
    while (it != table.end() && it->start == s.start && it->end == s.end && it->used) ++it;
    // A selection whose edit was merged into a wider one finds no equal range and gets no caret
    // here; the merged edit gets one with a new id below.
    if (it == table.end() || it->start != s.start || it->end != s.end) continue;
    it->used = true;
    carets.push_back(cursor::Selection{std::nullopt, s.id, it->caret, it->caret, false});
  }
  for (Entry& entry : table) {
    if (entry.used) continue;
    carets.push_back(cursor::Selection{std::nullopt, selections.take_next_id(), entry.caret, entry.caret, false});
  }
  return carets;
}

void ChangeExtent::add(ByteRange range, std::size_t inserted, std::size_t length) {
  // Recovers the length before this edit; adding the removed bytes before subtracting the inserted
  // ones keeps the unsigned sum from wrapping.
  const std::size_t before = length + std::max(range.start, range.end) - range.start - inserted;
  const std::size_t start = std::min(range.start, before);
  start_ = std::min(start_, start);
  // The unchanged end is counted from the back, so edits that shift the text leave earlier counts
  // valid.
  end_ = std::min(end_, length - std::min(length, start + inserted));
}

InputEvent::Change ChangeExtent::change(std::size_t length, std::uint64_t version) const {
  const std::size_t start = std::min({start_, length_, length});
  // Limiting the end to what the start leaves in both texts stops the two from overlapping and the
  // subtractions from wrapping. If 10 bytes become 12 with start 2 and end 4, bytes 2..6 became 6
  // bytes.
  const std::size_t end = std::min({end_, length_ - start, length - start});
  return InputEvent::Change{{start, length_ - end}, length - end - start, base_version_, version};
}

}  // namespace base::input::state
