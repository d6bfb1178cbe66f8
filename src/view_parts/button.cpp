#include "src/view_parts/button.h"

#include <utility>

#include "ui/element/text.h"

namespace view_parts {

ui::Div button(ui::ElementId id, std::string label, bool primary, bool enabled, const theme::Theme& theme) {
  using namespace ui;
  auto color = primary ? theme.surface : theme.text;
  auto out = div()
                 .id(std::move(id))
                 .padding({rems(0.5f), rems(1), rems(0.5f), rems(1)})
                 .rounded(rems(0.375f))
                 .text([color](TextStyleRefinement& t) { t.font_weight = FONT_WEIGHT_MEDIUM, t.color = color; });
  if (primary) {
    std::move(out).bg(theme.accent);
  } else {
    std::move(out).border(Edges<Pixels>::all(1), theme.border);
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

}  // namespace view_parts
