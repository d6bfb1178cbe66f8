#pragma once

// The soft-wrap layer of the display map: buffer positions to wrap rows and back over the text wrapper.

#include <cstddef>

#include "base/input/editor/display_map/fold_map.h"
#include "base/input/editor/display_map/text_wrapper.h"

namespace base::input::display_map {

// A wrap row and a byte column in it.
struct WrapPosition {
  std::size_t row = 0;
  std::size_t column = 0;
  friend bool operator==(const WrapPosition&, const WrapPosition&) = default;
};

// The soft-wrap layer of the display map: the wrapper and the lookups by buffer position on it.
class WrapMap {
 public:
  explicit WrapMap(text_wrapper::TextWrapper wrapper) : wrapper_(std::move(wrapper)) {}

  // The line is clamped to the last line and the column to that line's length; the position shows at the start
  // of the later row at a soft-wrap boundary.
  WrapPosition buffer_pos_to_wrap_pos(std::size_t line, std::size_t column) const;
  // The line's rows that the fold map leaves visible.
  std::size_t visible_wrap_row_count_for_line(std::size_t line, const FoldMap& folds) const;

  text_wrapper::TextWrapper& wrapper() { return wrapper_; }
  const text_wrapper::TextWrapper& wrapper() const { return wrapper_; }

 private:
  text_wrapper::TextWrapper wrapper_;
};

}  // namespace base::input::display_map
