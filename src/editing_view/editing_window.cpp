// The editing menu: a card over a dimmed backdrop with the edit actions for the selection (or the whole document)
// and a field for the writer's own instruction. A press on the backdrop closes it; one on the card goes no further.

#include <algorithm>
#include <string>

#include "base/input/state/layout_mode_input.h"
#include "base/input/textarea/textarea.h"
#include "src/editing/edit_kind.h"
#include "src/editing_view/editing_view.h"
#include "src/editing_view/panel_rules.h"
#include "src/settings/settings.h"
#include "src/view_parts/button.h"
#include "src/view_parts/model_name.h"
#include "src/view_parts/panel_frame.h"
#include "src/view_parts/scroll_area.h"
#include "src/view_parts/text_box.h"
#include "ui/context.h"
#include "ui/element/canvas.h"
#include "ui/element/element.h"
#include "ui/element/text.h"
#include "ui/input_events.h"
#include "ui/window.h"

namespace {

using namespace ui;
using editing_view::EditingView;
using Cx = EditingView::Cx;
using base::scrollbar::ScrollbarAxes;
using editing::EditKind;
using view_parts::keep_press;
using view_parts::text_box;

// "edit-" and the kind's label; a click runs the kind.
Div action_button(EditKind kind, const theme::Theme& theme, Cx& cx) {
  const std::string label(editing::label(kind));
  return view_parts::button(ElementId("edit-" + label), label, false, true, theme)
      .on_click(
          cx.listener([kind](EditingView& view, const ClickEvent&, Window&, Cx& c) { view.run_action(kind, c); }));
}

template <std::size_t N>
Div action_row(const std::array<EditKind, N>& kinds, float space, const theme::Theme& theme, Cx& cx) {
  auto row = div().flex_row().flex_wrap().gap(px(8 * space));
  for (EditKind kind : kinds) std::move(row).child(action_button(kind, theme, cx));
  return row;
}

// Whether the whole card scrolls, as the last layout measured it: its content's box holds less than the title,
// the field and the buttons with `rows` (one whole row of actions) between. What lies round the action rows and
// the box's height do not depend on which of the two scrolls, so the answer is the same whichever did.
bool whole_card_scrolls(const ScrollHandle& card, const Bounds& rows_drawn, float rows) {
  const Pixels around_rows = card.content_size().height - rows_drawn.size.height;
  return card.bounds().size.height + 0.5f < around_rows + rows;
}

// The dimmed margin round the card grows with the zoom only up to 32 px: a large zoom spends the window on the
// menu's text and controls rather than on its frame.
float backdrop_margin(const Window& window) { return std::min(2 * window.rem_size(), 32.0f); }

}  // namespace

namespace editing_view {

ui::AnyElement EditingView::editing_overlay(ui::Window& window, Cx& cx) {
  return AnyElement(view_parts::scrim("editing-menu-backdrop", px(backdrop_margin(window)), setting.theme.scrim)
                        .on_mouse_down(MouseButton::Left, cx.listener([](EditingView& view, const MouseDownEvent&,
                                                                         Window&, Cx& c) { view.close_editing(c); }))
                        .child(editing_window(window, cx)));
}

ui::AnyElement EditingView::editing_window(ui::Window& window, Cx& cx) {
  const EditingMenu& menu = *this->menu;
  const theme::Theme& theme = setting.theme;
  const float z = settings::ZOOM;
  // The card is 600 wide where the window holds it. The spacing inside grows with the zoom up to twice its size, for
  // the same reason, and no further than a card narrowed by the window allows: its buttons need the width.
  const float card_width = std::min(600 * z, window.viewport_size().width - 2 * backdrop_margin(window));
  const float space = std::min({z, 2.0f, card_width / 400});
  // The field takes the palette in force, light or dark, at every frame.
  using Field = base::input::state::InputBaseState<base::input::kind::TextareaMode>;
  menu.input.update(
      cx.app(), [&](Field& field, Field::Cx&) { base::input::state::set_editor_style(field, theme.input_style()); });
  const std::string scope = menu.selection.is_empty() ? "Whole document" : "Selected text";
  // Each part keeps the card's margin itself, so that the action rows' box reaches the card's edges and a focus
  // ring round a button at its edge is not cut.
  const Edges<Length> margin{px(0), px(20 * space), px(0), px(20 * space)};
  // A focus ring reaches this far out of its button.
  constexpr float RING = 4;
  auto head = div()
                  .flex_none()
                  .flex_col()
                  .gap(px(4 * space))
                  .padding(margin)
                  .child(text_box(20 * z, FONT_WEIGHT_SEMIBOLD).child(text("Edit text")))
                  .child(text_box(13 * z, std::nullopt, theme.muted)
                             .child(text(std::string(view_parts::model_name(setting.model)) + " · " + scope)));
  auto actions = div()
                     .id("editing-menu-actions")
                     .flex_col()
                     .gap(px(14 * space))
                     .padding({px(RING), px(20 * space), px(RING), px(20 * space)})
                     .child(action_row(editing_view::FIRST_ROW, space, theme, cx))
                     .child(text_box(13 * z, FONT_WEIGHT_SEMIBOLD).child(text("Tone and style")))
                     .child(action_row(editing_view::TONE_ROW, space, theme, cx));
  // The field and the buttons under it stay in view; the action rows between scroll, never showing less than one
  // whole row. Where the window is too short even for that, the whole card scrolls with the rows at their full
  // height, so that one region scrolls under one bar; and across, in a box of its own, where the card is narrower
  // than its longest words need. Both bars show at the card's edges.
  // One whole row of actions: one line of label, or two where the card is too narrow for the longest label, "Custom
  // instruction" (about 12 rem wide), and the labels wrap at their spaces.
  const float rem = window.rem_size();
  const float one_row = view_parts::button_height(rem) +
                        (card_width - 2 * 20 * space < 14 * rem ? ui::TextStyle{}.line_height_px(rem) : 0.0f);
  const float rows = one_row + 2 * RING;
  // Decided from the last frame's layout; a frame whose layout decides otherwise (the window or the zoom changed)
  // asks for the next one, which lays the card out the other way.
  const bool whole = whole_card_scrolls(menu.scroll, *menu.rows_drawn, rows);
  // Where the whole card scrolls, the rows' box is no scrolling box: the wheel over it scrolls the card.
  auto rows_box =
      whole ? std::move(actions).relative().flex_none()
            : view_parts::scroll_area(std::move(actions), menu.actions, ScrollbarAxes::Vertical).min_h(px(rows));
  std::move(rows_box).child(
      canvas([drawn = menu.rows_drawn](Bounds bounds, Frame&) { *drawn = bounds; }, nullptr).style([](Style& s) {
        s.position = Position::Absolute;
        s.inset = Edges<Length>::all(px(0));
      }));
  // The field shows the keyboard's focus with the ring the buttons show.
  const bool field_focused = menu.input.read(cx.app()).focus_handle.is_focused(window);
  auto ring = focus_ring_style(theme.accent, theme.surface).box_shadows;
  auto content =
      div()
          .id("editing-menu-content")
          .flex_col()
          .gap(px(14 * space - RING))
          .padding({px(20 * space), px(0), px(RING), px(0)})
          .child(std::move(head))
          .child(std::move(rows_box))
          // The field takes the card's width, and asks none of it: a long placeholder scrolls in it
          // rather than widening the card.
          // Revealed with its ring round it, which reaches past the field into the gaps above and
          // below.
          .child(div()
                     .flex_none()
                     .padding({px(RING), px(20 * space), px(RING), px(20 * space)})
                     .margin({px(-RING), px(0), px(-RING), px(0)})
                     .reveal(window.focus_reveal_pending() && field_focused)
                     .child(text_box(14 * z)
                                .id("edit-instruction")
                                .when(field_focused && ring.has_value(),
                                      [&](Div&& d) -> Div&& { return std::move(d).shadow(std::move(*ring)); })
                                .w(px(0))
                                .min_w(percent(100))
                                .padding(Edges<Length>::all(px(8 * space)))
                                .border(Edges<Pixels>::all(1), theme.border)
                                .rounded(px(8 * space))
                                .child(base::input::textarea::Textarea(menu.input))));
  if (menu.error) {
    std::move(content).child(
        text_box(13 * z, std::nullopt, theme.danger).flex_none().padding(margin).child(text(*menu.error)));
  }
  std::move(content).child(div()
                               .flex_none()
                               .flex_row()
                               .flex_wrap()
                               .justify(JustifyContent::End)
                               .gap(px(8 * space))
                               .padding(margin)
                               .child(view_parts::button("edit-close", "Close", false, true, theme)
                                          .on_click(cx.listener([](EditingView& view, const ClickEvent&, Window&,
                                                                   Cx& c) { view.close_editing(c); })))
                               .child(action_button(EditKind::Custom, theme, cx)));
  // The card's last strip lies under the box that scrolls down, so that the bar across, drawn there, covers no
  // control however far down the writer has scrolled.
  const float strip = std::max(20 * space - RING, 16.0f);
  return AnyElement(
      view_parts::panel_card(div().id("editing-menu").tab_group().w(px(card_width)).max_w(percent(100)), theme,
                             12 * space)
          .on_mouse_down(MouseButton::Left, keep_press)
          .child(view_parts::scroll_area(div()
                                             .flex_col()
                                             .child(div().flex_row().flex_shrink(1).min_h(px(0)).child(
                                                 std::move(content).flex_grow(1).overflow_y_scroll(menu.scroll)))
                                             .child(div().flex_none().h(px(strip))),
                                         menu.across, ScrollbarAxes::Horizontal)
                     .child(view_parts::scrollbar_overlay(menu.scroll, ScrollbarAxes::Vertical, true)))
          .child(canvas(
                     [card = menu.scroll, drawn = menu.rows_drawn, whole, rows](Bounds, Frame& frame) {
                       if (whole_card_scrolls(card, *drawn, rows) != whole)
                         frame.window().defer([](Window& w, App&) { w.invalidate(); });
                     },
                     nullptr)
                     .style([](Style& s) { s.position = Position::Absolute; })));
}

}  // namespace editing_view
