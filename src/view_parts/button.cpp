/*
 * Builds a button in layers: a shared centred box, then fill or outline by rank, then pointer,
 * hover and focus behaviour only when enabled. The same padding and border constants feed the
 * height formula, so the drawn box and the computed height change together.
 */
#include "src/view_parts/button.h"

#include <utility>

#include "ui/element/text.h"

namespace view_parts {

namespace {

// Above and below the label, in rems; the outline is one pixel on every side.
constexpr float PADDING_Y = 0.5f;
constexpr float BORDER = 1;

}  // namespace

ui::Div button(ui::ElementId id, std::string label, bool primary, bool enabled, const theme::Theme& theme) {
  using namespace ui;
  auto color = primary ? theme.surface : theme.text;
  auto out = div()
                 .id(std::move(id))
                 .padding({rems(PADDING_Y), rems(1), rems(PADDING_Y), rems(1)})
                 .flex_row()
                 .items(AlignItems::Center)
                 .justify(JustifyContent::Center)
                 .rounded(rems(0.375f))
                 .text([color](TextStyleRefinement& t) {
                   t.font_weight = FONT_WEIGHT_MEDIUM, t.color = color, t.text_align = TextAlign::Center;
                 });
  if (primary) {
    // The setters change `out` in place, so their results can be dropped here and below.
    std::move(out).bg(theme.accent);
  } else {
    std::move(out).border(Edges<Pixels>::all(BORDER), theme.border);
  }
  if (enabled) {
    std::move(out)
        .cursor(CursorStyle::PointingHand)
        .hover([](StyleRefinement& s) { s.opacity = 0.85f; })
        .focusable()
        .focus_ring(theme.accent, theme.surface);
  } else {
    std::move(out).opacity(0.4f);
  }
  return std::move(out).child(ui::text(std::move(label)));
}

// With 16 px per rem the padding adds 16 and the outline 2, so the result is the line height plus
// 18.
float button_height(float rem) { return 2 * PADDING_Y * rem + ui::TextStyle{}.line_height_px(rem) + 2 * BORDER; }

}  // namespace view_parts
