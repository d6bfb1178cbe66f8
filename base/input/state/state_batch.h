#pragma once

// The pure steps of a multi-range edit: ordering and merging the edits, the selections an undo step restores, and
// the carets the edits leave behind.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/input/model/cursor.h"
#include "base/input/model/range.h"
#include "base/input/model/undo_manager.h"
#include "base/input/state/state_event.h"

namespace rope {
class Rope;
}

namespace base::input::state {

// One replacement of a batch: a range of the text before the batch and the text that replaces it.
struct RangeEdit {
  ByteRange range;
  std::string text;

  bool operator==(const RangeEdit&) const = default;
};

// Puts every range on character boundaries of `text` (the text before the batch) as the rope's replacement clips
// it: the start back to its character's start, the end forward to the next character's start; an empty range stays
// empty and a reversed one becomes the empty range at its start. The carets and the undo record then describe the
// edit that was made.
void clip_to_characters(std::vector<RangeEdit>& edits, const rope::Rope& text);

// Sorts the edits by start, descending (stable), so that applying them in order never moves a pending one. With
// `merge`, overlapping edits become one covering both with the text of the one that sorted first, and a repeated
// empty range is applied once; touching ranges stay apart.
void order_edits(std::vector<RangeEdit>& edits, bool merge);

// The selections an undo step restores: Backspace puts a caret at each selection's end, Delete at its start,
// any other kind keeps them as they are.
std::vector<cursor::Selection> selections_before_edit(const std::vector<cursor::Selection>& selections,
                                                      undo_manager::ChangeKind kind);

// One caret per applied edit, just after its inserted text in the final text. A selection whose range is exactly
// one edited range keeps its id; the carets of edits no selection matched take fresh ids from `selections`.
// `edits` are the applied edits in any order; `before` the selections as they were before the batch.
std::vector<cursor::Selection> carets_after_edits(const std::vector<RangeEdit>& edits,
                                                  const std::vector<cursor::Selection>& before, std::size_t final_len,
                                                  cursor::Selections& selections);

// What a batch changed, gathered edit by edit as the edits are applied in any order: the bytes before the first
// edited byte and after the last one are the text's unchanged start and end, whatever the edits did between them.
class ChangeExtent {
 public:
  ChangeExtent(std::size_t length, std::uint64_t version) : length_(length), base_version_(version), start_(length) {}
  // One edit applied: `range` of the text as it was replaced by `inserted` bytes, leaving `length` bytes.
  void add(ByteRange range, std::size_t inserted, std::size_t length);
  // The event of the batch, now that the text has `length` bytes at `version`.
  InputEvent::Change change(std::size_t length, std::uint64_t version) const;

 private:
  std::size_t length_;  // before the batch
  std::uint64_t base_version_;
  std::size_t start_;           // the unchanged start's length
  std::size_t end_ = SIZE_MAX;  // the unchanged end's length
};

}  // namespace base::input::state
