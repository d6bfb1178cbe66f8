#pragma once

// The document editor's overlay scrollbar: each frame it feeds a scrollbar the area, content size and offset
// that the editor's text element measured, and scrolls the editor through the editor's own scroll handle.

#include <optional>

#include "base/input/state/state.h"
#include "ui/element/div.h"
#include "ui/element/element.h"

namespace base::input::element {

class EditorScrollbar : public ui::Element {
 public:
  explicit EditorScrollbar(ui::Entity<state::Editor> input) : input_(std::move(input)) {}

  ui::LayoutId request_layout(ui::Frame& frame) override;
  // Prepares the bars from the metrics of the text element's frame; nothing before the first one.
  void prepaint(ui::Bounds bounds, ui::Frame& frame) override;
  void paint(ui::Bounds bounds, ui::Frame& frame) override;

 private:
  ui::Entity<state::Editor> input_;
  std::optional<ui::AnyElement> bar_;
};

// The input's root with the editor's scrollbar added over its text; a one-line field gets none.
template <kind::InputModeKind M>
ui::Div&& with_editor_scrollbar(ui::Div&& root, const ui::Entity<state::InputBaseState<M>>& input);

}  // namespace base::input::element
