#pragma once
// Text elements: a string in the inherited text style, optionally with highlights over byte ranges, wrapped to
// the width it is given (or kept on one line and cut with an ellipsis when the style says so). A clickable text
// reports a click on one of its ranges when the press and the release both fall in that range.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/element/div.h"
#include "ui/element/element.h"
#include "ui/element/element_id.h"
#include "ui/style/text_style.h"
#include "ui/text/highlight.h"
#include "ui/text/shaped_line.h"
#include "ui/text/text_system.h"

namespace ui {

class Text : public Element {
 public:
  explicit Text(std::string text, std::vector<Highlight> highlights = {})
      : text_(std::move(text)), highlights_(std::move(highlights)) {}

  const std::string& text() const { return text_; }

  LayoutId request_layout(Frame& frame) override;
  void prepaint(Bounds bounds, Frame& frame) override;
  void paint(Bounds bounds, Frame& frame) override;

  // The byte offset under a window point in the last prepainted layout; nothing outside the text.
  std::optional<std::size_t> index_for_position(Point point) const;

 private:
  std::vector<TextRun> runs(const TextStyle& style) const;
  // The rows the text was laid out in for `bounds`, shaped in `style`: those the content mask lets show, since a
  // long text in a scrolled box is mostly out of sight.
  void lay_out_rows(const TextStyle& style, Bounds bounds, Frame& frame);

  std::string text_;
  std::vector<Highlight> highlights_;
  // Per frame.
  Pixels line_height_ = 0;
  Bounds bounds_;
  std::size_t first_row_ = 0;                             // the row of rows_[0]
  std::vector<std::pair<std::size_t, ShapedLine>> rows_;  // start byte, shaped row
  // What the rows and the wrap were made for. Paint lays the rows out again in the style it paints in, and a text
  // kept from frame to frame with its layout lays them out again each frame: made for the same, they are kept.
  struct Shaped {
    TextStyle style;
    Pixels rem_size = 0;
    Pixels width = 0;
    bool operator==(const Shaped&) const = default;
  };
  std::optional<Shaped> wrapped_for_;
  std::shared_ptr<const TextSystem::WrappedLine> wrapped_;
  std::optional<Shaped> rows_for_;
  std::size_t last_row_ = 0;
};

inline Text text(std::string s) { return Text(std::move(s)); }
inline Text styled_text(std::string s, std::vector<Highlight> highlights) {
  return Text(std::move(s), std::move(highlights));
}

// A text with clickable byte ranges: f(range index, window, app).
class ClickableText : public Element {
 public:
  using ClickListener = std::function<void(std::size_t, Window&, App&)>;
  ClickableText(ElementId id, Text text, std::vector<std::pair<std::size_t, std::size_t>> ranges,
                ClickListener on_click)
      : id_(std::move(id)), text_(std::move(text)), ranges_(std::move(ranges)), on_click_(std::move(on_click)) {}

  LayoutId request_layout(Frame& frame) override;
  void prepaint(Bounds bounds, Frame& frame) override;
  void paint(Bounds bounds, Frame& frame) override;

  struct State {
    std::optional<std::size_t> pressed_range;
  };

 private:
  ElementId id_;
  Text text_;
  std::vector<std::pair<std::size_t, std::size_t>> ranges_;
  ClickListener on_click_;
  GlobalElementId global_id_;
  std::optional<HitboxId> hitbox_;
};

}  // namespace ui
