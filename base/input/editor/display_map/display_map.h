#pragma once

// The display map: the view model between an input's text and its display rows, soft wrap under folds, followed
// edit by edit so that motion and hit testing between frames read the current rows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/input/editor/display_map/fold_map.h"
#include "base/input/editor/display_map/wrap_map.h"
#include "base/input/model/range.h"
#include "lib/rope/rope.h"

namespace base::input::display_map {

// A display row and a byte column in it.
struct DisplayPosition {
  std::size_t row = 0;
  std::size_t column = 0;
  friend bool operator==(const DisplayPosition&, const DisplayPosition&) = default;
};

// The view model between an input's text and what its text element shows: buffer lines become wrap rows through
// soft wrap, and wrap rows become display rows where no fold hides them.
class DisplayMap {
 public:
  explicit DisplayMap(text_wrapper::TextWrapper wrapper) : wrap_map_(std::move(wrapper)) {}

  // Before the rope changes, with the text as it was: folds touching the edited lines go and folds below move.
  void adjust_folds_for_edit(const rope::Rope& old_text, ByteRange edited, std::string_view inserted);
  // After the rope changed: the metrics and font spans move, the touched lines are re-wrapped and the folds
  // refreshed.
  void on_text_changed(const rope::Rope& new_text, ByteRange edited, std::size_t inserted_len,
                       text_wrapper::TextMeasurement& measurement);

  // What measures rows between frames; the text element installs the window's text system at its first frame.
  void set_measurement(std::shared_ptr<text_wrapper::TextMeasurement> measurement) {
    settle();
    measurement_ = std::move(measurement);
    held().set_measurement(measurement_);
  }
  bool has_measurement() const { return measurement_ != nullptr; }
  // Measuring changes nothing in the map, so hit testing on a map it only reads may measure too.
  text_wrapper::TextMeasurement* measurement() const { return measurement_.get(); }
  // One edit of the text followed: the folds at once, the rows when they are next read, so that motion, scrolling
  // and hit testing before the next frame read the rows of the current text, while fonts that the owner gives the
  // edited text before that (the frame's `set_font_spans`) are measured in by the first wrap. `edited` is the range
  // of `old_text` that `inserted` replaced, as the rope clips it. Before the first full wrap only the folds follow:
  // that wrap takes the whole text.
  void follow_edit(const rope::Rope& old_text, ByteRange edited, std::string_view inserted, const rope::Rope& new_text);
  // Brings the rows to `text` from whatever text they were wrapped for: the difference is found as one edited
  // range on character boundaries of both texts and re-wrapped, folds first. Nothing happens when they agree, when
  // the edit that waits gave this text, or before the first full wrap.
  void catch_up(const rope::Rope& text, text_wrapper::TextMeasurement& measurement);
  // The wrapper's `set_font_spans`; an edit whose rows wait is wrapped in these fonts.
  void set_font_spans(text_wrapper::FontSpans spans, std::uint64_t source, text_wrapper::TextMeasurement& measurement);
  // Run after every change of the wrapper.
  void refresh_folds();
  // A fold chevron's click: folds the line's candidate, or unfolds the line.
  void toggle_fold(std::size_t line);

  // A position inside a fold shows at column 0 of the display row just above it.
  DisplayPosition buffer_pos_to_display_pos(std::size_t line, std::size_t column) const;
  // The display row of the line's first visible row; the nearest visible row when none of its rows is.
  std::size_t buffer_line_to_display_row(std::size_t line) const;
  // The display rows of the line's visible rows; none for a hidden line or one past the end.
  std::optional<text_wrapper::RowRange> buffer_line_to_display_row_range(std::size_t line) const;
  // The display row must be below display_row_count().
  std::size_t display_row_to_buffer_line(std::size_t display_row) const;
  std::size_t display_row_count() const { return fold_map().display_row_count(); }

  // Each of these brings the rows up to date first.
  WrapMap& wrap_map() {
    settle();
    return wrap_map_;
  }
  const WrapMap& wrap_map() const {
    settle();
    return wrap_map_;
  }
  text_wrapper::TextWrapper& wrapper() { return wrap_map().wrapper(); }
  const text_wrapper::TextWrapper& wrapper() const { return wrap_map().wrapper(); }
  FoldMap& fold_map() {
    settle();
    return fold_map_;
  }
  const FoldMap& fold_map() const {
    settle();
    return fold_map_;
  }
  // Where the fonts the rows are measured in come from, as `set_font_spans` was told.
  std::optional<std::uint64_t> font_spans_source() const { return wrap_map_.wrapper().font_spans_source(); }

 private:
  // An edit followed whose rows are not wrapped yet: the text after it, the range of the text before it that it
  // replaced, and the length of what replaced it.
  struct WaitingEdit {
    rope::Rope text;
    ByteRange edited;
    std::size_t inserted_len = 0;
  };
  // Wraps the waiting edit's rows, in the fonts the wrapper holds, and refreshes the folds over rows measured since
  // they were. Reading the map is what brings its rows up to date, so the rows and folds change under a const map,
  // as a cache's entries do.
  void settle() const;
  // The rows and folds as they stand, an edit perhaps waiting.
  text_wrapper::TextWrapper& held() const { return wrap_map_.wrapper(); }
  void refresh_folds_now() const;

  mutable WrapMap wrap_map_;
  // The wrapper's measured_version() when the folds were last refreshed: lookups that measure estimated lines
  // change the rows under them.
  mutable std::uint64_t folds_measured_ = 0;
  mutable FoldMap fold_map_;
  mutable std::optional<WaitingEdit> waiting_;
  std::shared_ptr<text_wrapper::TextMeasurement> measurement_;
};

}  // namespace base::input::display_map
