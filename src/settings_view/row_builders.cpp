// The builders every section of the settings panel shares: headings, rows, text buttons and steppers.

#include <utility>

#include "base/input/field/input.h"
#include "lib/unicode/case_map.h"
#include "src/settings_view/settings_view.h"
#include "ui/element/text.h"

namespace settings_view {
namespace {

// The narrowest a row's title and description get beside its control (× zoom); narrower rows give them the
// row's whole width.
constexpr float MIN_TITLE_WIDTH = 150;

}  // namespace

// Builds a small section heading. The label goes through the Unicode case map, so letters outside
// ASCII are raised too. Padding is listed top, right, bottom, left: with no side padding, the
// heading starts flush with the rows below it.
ui::Div SettingsView::heading(std::string_view label) const {
  using namespace ui;
  // Copied to a local so that the text callback captures the colour by value and keeps no pointer
  // to the view.
  auto color = theme.faint;
  return div()
      .padding({zoomed(6), px(0), zoomed(8), px(0)})
      .text([color](TextStyleRefinement& t) {
        t.font_size = zoomed(12), t.font_weight = FONT_WEIGHT_SEMIBOLD, t.color = color;
      })
      .child(ui::text(unicode::uppercase(label)));
}

// Lays out one setting: words on the left, control on the right, wrapping when both do not fit. At
// zoom 1 a stepper is 28 + 54 + 28 = 110 wide, so it stays beside the title only while the row has
// at least 150 + 16 + 110 = 276 pixels. In a row of 260 it moves to a second line and the words
// grow to the full 260.
ui::Div SettingsView::row(std::string title, std::optional<std::string> description, ui::AnyElement control) const {
  using namespace ui;
  auto title_color = theme.text;
  auto description_color = theme.faint;
  // The words keep room for a title beside the control; where the panel is too narrow for both, the control goes
  // below them, and shrinks to the row's width (its own parts wrap) rather than running out of the panel.
  auto words =
      div()
          .flex_grow(1)
          .flex_shrink(1)
          .flex_basis(zoomed(MIN_TITLE_WIDTH))
          .min_w(px(0))
          .flex_col()
          .gap(zoomed(3))
          .child(div()
                     .text([title_color](TextStyleRefinement& t) { t.font_size = zoomed(14), t.color = title_color; })
                     .child(ui::text(std::move(title))));
  if (description) {
    // `child` changes `words` in place and its result is ignored; the move only lets the builder
    // be called on a named element. `words` is still complete when the row takes it below.
    std::move(words).child(div()
                               .text([description_color](TextStyleRefinement& t) {
                                 // The line height scales together with the font size, so a
                                 // wrapped description keeps its spacing at every zoom.
                                 t.font_size = zoomed(12.5f), t.line_height = zoomed(18), t.color = description_color;
                               })
                               .child(ui::text(std::move(*description))));
  }
  // The control does not grow, so spare width goes to the words and pushes it to the right edge.
  // The vertical gap counts only once the control has wrapped. The bottom border is a plain one
  // pixel at every zoom.
  return div()
      .w(percent(100))
      .flex_row()
      .flex_wrap()
      .items(AlignItems::Center)
      .gap_x(zoomed(16))
      .gap_y(zoomed(8))
      .padding({zoomed(12), px(0), zoomed(12), px(0)})
      .border({0, 0, 1, 0}, theme.border)
      .child(std::move(words))
      .child(div().flex_grow(0).flex_shrink(1).max_w(percent(100)).flex_col().child(std::move(control)));
}

namespace {

// The look of both text buttons; they differ in their padding, corner and text size.
ui::Div text_button(ui::ElementId id, std::string label, const theme::Theme& theme, float across, float down,
                    float radius, float text_size) {
  using namespace ui;
  auto color = theme.text;
  return div()
      .id(std::move(id))
      .padding({zoomed(down), zoomed(across), zoomed(down), zoomed(across)})
      .rounded(zoomed(radius))
      .border(Edges<Pixels>::all(1), theme.border)
      .bg(theme.raised)
      .hover([fill = theme.hover](StyleRefinement& s) { s.background = Background(fill); })
      .cursor(CursorStyle::PointingHand)
      .focusable()
      .focus_ring(theme.accent, theme.surface)
      .text([color, text_size](TextStyleRefinement& t) {
        t.font_size = zoomed(text_size), t.color = color, t.white_space = WhiteSpace::Nowrap;
      })
      .child(ui::text(std::move(label)));
}

}  // namespace

// Has the same padding, corner and text size as `primary_button`. No click handler is attached
// here: the caller chains one onto the returned element.
ui::Div SettingsView::button(std::string_view id, std::string label) const {
  return text_button(ui::ElementId(std::string(id)), std::move(label), theme, 12, 5, 7, 13);
}

ui::Div SettingsView::small_button(std::string id, std::string label) const {
  return text_button(ui::ElementId(std::move(id)), std::move(label), theme, 8, 2, 5, 12);
}

// The keyboard focus belongs to the input inside, not to this frame, so the frame asks the field's
// own handle each time it is drawn and paints the ring itself.
ui::Div SettingsView::field_frame(const ui::Entity<TextInput>& field, ui::Window& window, Cx& cx) const {
  using namespace ui;
  const bool focused = field.read(cx.app()).focus_handle.is_focused(window);
  auto ring = focus_ring_style(theme.accent, theme.surface).box_shadows;
  // The callback dereferences `ring`, so the condition must keep testing that it has a value.
  return div()
      .when(focused && ring.has_value(), [&](Div&& d) -> Div&& { return std::move(d).shadow(std::move(*ring)); })
      .child(base::input::input::Input(field));
}

// Returns an empty box for the caller to fill. The width is a wish, capped by the parent: 200 at
// zoom 1.5 asks for 300 pixels but gets 260 in a row of 260. Opening changes only the border's
// colour, not its thickness, so nothing shifts.
ui::Div SettingsView::selector(std::string_view id, float width, bool open) const {
  using namespace ui;
  return div()
      .id(std::string(id))
      .w(zoomed(width))
      .max_w(percent(100))
      .padding({zoomed(6), zoomed(12), zoomed(6), zoomed(12)})
      .rounded(zoomed(7))
      .border(Edges<Pixels>::all(1), open ? theme.accent : theme.border)
      .bg(theme.raised)
      .hover([fill = theme.hover](StyleRefinement& s) { s.background = Background(fill); })
      .cursor(CursorStyle::PointingHand)
      .focusable()
      .focus_ring(theme.accent, theme.surface);
}

ui::Div SettingsView::primary_button(std::string_view id, std::string label) const {
  using namespace ui;
  // The label takes the panel's background colour to stand out from the accent fill. Hovering
  // fades the whole button instead of swapping its fill, which keeps the accent visible.
  auto color = theme.surface;
  return div()
      .id(std::string(id))
      .padding({zoomed(5), zoomed(12), zoomed(5), zoomed(12)})
      .rounded(zoomed(7))
      .bg(theme.accent)
      .hover([](StyleRefinement& s) { s.opacity = 0.9f; })
      .cursor(CursorStyle::PointingHand)
      .focusable()
      .focus_ring(theme.accent, theme.surface)
      .text([color](TextStyleRefinement& t) {
        t.font_size = zoomed(13), t.color = color, t.white_space = WhiteSpace::Nowrap;
      })
      .child(ui::text(std::move(label)));
}

// The value box has a fixed width, so the buttons stay put when the text grows, as from "90%" to
// "100%". No part shrinks or wraps; `MIN_SECTION_WIDTH` in settings_view.cpp counts on the same 28
// + 54 + 28, so the two must change together.
ui::Div SettingsView::stepper(std::string_view prefix, std::string value, ui::MouseListener<ui::ClickEvent> minus,
                              ui::MouseListener<ui::ClickEvent> plus) const {
  using namespace ui;
  // Captures by reference because it is called only while this function runs; the colours its
  // style callbacks need are copied into them.
  auto step = [&](std::string_view side, std::string sign, MouseListener<ClickEvent> click) {
    auto idle = theme.muted;
    auto hovered = theme.text;
    return div()
        .id(std::string(prefix) + "-" + std::string(side))
        .size(zoomed(STEP_BUTTON))
        .flex_none()
        .items(AlignItems::Center)
        .justify(JustifyContent::Center)
        .rounded(zoomed(7))
        .cursor(CursorStyle::PointingHand)
        .text([idle](TextStyleRefinement& t) { t.font_size = zoomed(15), t.color = idle; })
        .hover([hovered, fill = theme.hover](StyleRefinement& s) {
          s.text.color = hovered;
          s.background = Background(fill);
        })
        .on_click(std::move(click))
        .focusable()
        .focus_ring(theme.accent, theme.surface)
        .child(ui::text(std::move(sign)));
  };
  auto color = theme.text;
  return div()
      .flex_row()
      .items(AlignItems::Center)
      .child(step("minus", "\u2212", std::move(minus)))
      .child(div()
                 .w(zoomed(STEP_VALUE))
                 .flex_none()
                 .flex_row()
                 .justify(JustifyContent::Center)
                 .text([color](TextStyleRefinement& t) { t.font_size = zoomed(13), t.color = color; })
                 .child(ui::text(std::move(value))))
      .child(step("plus", "+", std::move(plus)));
}

}  // namespace settings_view
