#pragma once

// Selections and carets: one selection with its head, tail and remembered column for vertical motion, and the
// never-empty list of an input's selections with the active one first.

#include <cstddef>
#include <optional>
#include <vector>

namespace base::input::cursor {

// Where vertical motion aims: the head's x inside its laid-out line and its byte column in its buffer row.
struct PreferredColumn {
  float x = 0;
  std::size_t column = 0;

  bool operator==(const PreferredColumn&) const = default;
};

// One selection. `start <= end` always; the head is `start` when `reversed`, else `end`. A caret when collapsed.
struct Selection {
  std::optional<PreferredColumn> preferred_column;
  std::size_t id = 0;
  std::size_t start = 0;
  std::size_t end = 0;
  bool reversed = false;

  std::size_t head() const { return reversed ? start : end; }
  std::size_t tail() const { return reversed ? end : start; }
  bool is_collapsed() const { return start == end; }
  bool operator==(const Selection&) const = default;
};

// The never-empty list of selections, the active one first, with the id for the next selection created.
class Selections {
 public:
  // One caret at offset 0 with id 0; the next id is 1.
  Selections();

  const Selection& active() const;
  Selection& active_mut();

  // An empty list is discarded and the current content stays; `next_id` is never touched.
  void replace_all(std::vector<Selection> list);

  // Sorts by start (stably), merges overlapping or touching selections and brings the one carrying the active id
  // back to the front by exchange.
  void merge_overlapping();

  const std::vector<Selection>& all() const { return selections_; }
  std::size_t size() const { return selections_.size(); }

  std::size_t next_id() const { return next_id_; }
  // Hands out the id for a new selection and advances the counter.
  std::size_t take_next_id() { return next_id_++; }

 private:
  std::vector<Selection> selections_;
  std::size_t next_id_ = 1;
};

}  // namespace base::input::cursor
