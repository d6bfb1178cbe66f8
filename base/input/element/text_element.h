#pragma once

// The element that lays out and paints one text input each frame. Prepaint computes the frame from the input's
// text, selections, scroll position and style and the final bounds, writing back what must outlive the frame
// through synchronous updates of the input; paint draws the result back to front and hands the frame's layout to
// the input, which later events hit-test against.

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/input/element/line_shaping.h"
#include "base/input/element/prepaint_state.h"
#include "base/input/element/text_runs.h"
#include "base/input/element/visible_range.h"
#include "base/input/state/state.h"
#include "base/shared_string.h"
#include "ui/element/element.h"
#include "ui/element/frame.h"

namespace base::input::element {

// Frame values that every prepaint step reads.
struct FrameMetrics {
  ui::Font font;
  float font_size = 0;
  float line_height = 0;
  float space_width = 0;
  float gutter_width = 0;
  std::optional<float> wrap_width;
  float text_width = 1;
  // What shows of a row across, from the text's left edge to the element's right edge.
  float view_width = 0;
  // Digits the line numbers are measured and padded for.
  std::size_t number_width = 3;
};

template <kind::InputModeKind M>
class TextElement : public ui::Element {
 public:
  using State = state::InputBaseState<M>;
  using Cx = ui::Context<State>;

  TextElement(SharedString placeholder, ui::Entity<State> input)
      : placeholder_(std::move(placeholder)), input_(std::move(input)) {}

  ui::LayoutId request_layout(ui::Frame& frame) override;
  void prepaint(ui::Bounds bounds, ui::Frame& frame) override;
  void paint(ui::Bounds bounds, ui::Frame& frame) override;

  // What the last prepaint produced (paint consumes its paths).
  const std::optional<PrepaintState>& prepaint_state() const { return state_; }

 private:
  const State& read(ui::Frame& frame) const { return input_.read(frame.app()); }
  // One synchronous write into the input; the update must have run.
  template <class F>
  void update(ui::Frame& frame, F&& f);

  FrameMetrics measure(const State& input, ui::Bounds bounds, ui::Frame& frame) const;
  // The runs of the visible lines; under `windows` (parallel to the visible lines), of each line's window of rows.
  Runs frame_runs(const State& input, const VisibleRange& visible, ByteRange visible_bytes,
                  std::span<const RowWindow> windows, ui::Frame& frame) const;
  // The rows of each visible line that a frame scrolled to `scroll_y` shapes: those within a view's height (and
  // the padding) of the view, which is where paint may draw; none when every line is shaped whole.
  std::vector<RowWindow> row_windows(const State& input, const VisibleRange& visible, float scroll_y, ui::Bounds bounds,
                                     float line_height) const;
  // Shapes the visible lines (their windows of rows) into the frame's layout.
  void shape_lines(const State& input, const VisibleRange& visible, ByteRange visible_bytes,
                   std::span<const RowWindow> windows, const FrameMetrics& m, layout::LastLayout& last,
                   ui::Frame& frame) const;
  // The styles over the visible text (`line_ranges`: the visible lines with their breaks); none when nothing
  // styles it.
  std::optional<Highlights> frame_highlights(const State& input, const VisibleRange& visible, ByteRange visible_bytes,
                                             std::span<const ByteRange> line_ranges) const;
  std::optional<layout::WhitespaceIndicators> whitespace_indicators(const State& input, const FrameMetrics& metrics,
                                                                    ui::Frame& frame) const;
  float longest_width(const State& input, const FrameMetrics& metrics, ui::Frame& frame) const;
  void layout_carets(const State& input, ui::Bounds bounds, PrepaintState& out, ui::Frame& frame);
  // The inline completion's ghost text, shaped when the focused editor shows one at a caret in view.
  void layout_inline_completion(const State& input, const VisibleRange& visible, const FrameMetrics& m,
                                PrepaintState& out, ui::Frame& frame) const;
  void layout_paths(const State& input, PrepaintState& out, ui::Frame& frame) const;
  void layout_line_numbers(const State& input, const FrameMetrics& metrics, PrepaintState& out, ui::Frame& frame) const;
  // The gutter's fold chevrons of the visible lines that start a fold candidate (code-editor layouts with folding).
  void layout_fold_icons(const State& input, const FrameMetrics& m, ui::Bounds bounds, PrepaintState& out,
                         ui::Frame& frame) const;
  void paint_fold_icons(PrepaintState& s, ui::Bounds bounds, ui::Frame& frame) const;
  void layout_indent_guides(const State& input, const FrameMetrics& metrics, PrepaintState& out,
                            ui::Frame& frame) const;
  void commit(ui::Bounds bounds, const cursor::Selection& painted_selection, ui::Frame& frame);
  // The text, caret and selection as the platform's accessibility client reads them.
  void describe_for_accessibility(ui::Bounds bounds, ui::Frame& frame) const;
  // Inline tokens show as chips: the text is not masked and holds tokens.
  static bool shows_chips(const State& input) {
    return !input.masked && input.inline_tokens && !input.inline_tokens->empty();
  }
  // Builds and measures the chips the frame needs and gives their widths to the soft-wrap index; without chips,
  // takes the reserved widths back.
  void measure_tokens(ui::Bounds bounds, const FrameMetrics& metrics, ui::Frame& frame);
  // Places the chips of the tokens in view over their slots and records where they went.
  void place_tokens(PrepaintState& out, ui::Frame& frame);
  // Hands an owner callback that an update returned to the owner, after the update.
  template <class Callback>
  static void call_owner(const Callback& owner, ui::Frame& frame) {
    if (owner) (*owner->first)(owner->second, frame.window(), frame.app());
  }

  SharedString placeholder_;
  ui::Entity<State> input_;
  std::optional<PrepaintState> state_;
  // The chips built while measuring, by token start, for placing.
  std::map<std::size_t, ui::AnyElement> chips_;
};

// Defined in text_element.cpp for the three modes.
extern template class TextElement<kind::InputMode>;
extern template class TextElement<kind::TextareaMode>;
extern template class TextElement<kind::EditorMode>;

}  // namespace base::input::element
