// The editing menu: a card over a dimmed backdrop with the edit actions for the selection (or the whole document)
// and a field for the writer's own instruction. A press on the backdrop closes it; one on the card goes no further.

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
Div action_row(const std::array<EditKind, N>& kinds, float zoom, const theme::Theme& theme, Cx& cx) {
  auto row = div().flex_row().flex_wrap().gap(px(8 * zoom));
  for (EditKind kind : kinds) std::move(row).child(action_button(kind, theme, cx));
  return row;
}

}  // namespace

namespace editing_view {

ui::AnyElement EditingView::editing_overlay(ui::Window& window, Cx& cx) {
  return AnyElement(view_parts::scrim("editing-menu-backdrop", rems(2), setting.theme.scrim)
                        .on_mouse_down(MouseButton::Left, cx.listener([](EditingView& view, const MouseDownEvent&,
                                                                         Window&, Cx& c) { view.close_editing(c); }))
                        .child(editing_window(window, cx)));
}

ui::AnyElement EditingView::editing_window(ui::Window& window, Cx& cx) {
  const EditingMenu& menu = *this->menu;
  const theme::Theme& theme = setting.theme;
  const float z = settings::ZOOM;
  // The field takes the palette in force, light or dark, at every frame.
  using Field = base::input::state::InputBaseState<base::input::kind::TextareaMode>;
  menu.input.update(
      cx.app(), [&](Field& field, Field::Cx&) { base::input::state::set_editor_style(field, theme.input_style()); });
  const std::string scope = menu.selection.is_empty() ? "Whole document" : "Selected text";
  // Each part keeps the card's margin itself, so that the action rows' box reaches the card's edges and a focus
  // ring round a button at its edge is not cut.
  const Edges<Length> margin{px(0), px(20 * z), px(0), px(20 * z)};
  // A focus ring reaches this far out of its button.
  constexpr float RING = 4;
  auto head = div()
                  .flex_none()
                  .flex_col()
                  .gap(px(4 * z))
                  .padding(margin)
                  .child(text_box(20 * z, FONT_WEIGHT_SEMIBOLD).child(text("Edit text")))
                  .child(text_box(13 * z, std::nullopt, theme.muted)
                             .child(text(std::string(view_parts::model_name(setting.model)) + " · " + scope)));
  auto actions = div()
                     .id("editing-menu-actions")
                     .flex_col()
                     .gap(px(14 * z))
                     .padding({px(RING), px(20 * z), px(RING), px(20 * z)})
                     .child(action_row(editing_view::FIRST_ROW, z, theme, cx))
                     .child(text_box(13 * z, FONT_WEIGHT_SEMIBOLD).child(text("Tone and style")))
                     .child(action_row(editing_view::TONE_ROW, z, theme, cx));
  // The field and the buttons under it stay in view; the action rows between scroll, never showing less than one
  // whole row. Where the window is too short even for that, the whole card scrolls; and across, in a box of its
  // own, where the card is narrower than its longest words need. Both bars show at the card's edges.
  auto content =
      div()
          .id("editing-menu-content")
          .flex_col()
          .gap(px(14 * z - RING))
          .padding({px(20 * z), px(0), px(20 * z), px(0)})
          .child(std::move(head))
          .child(view_parts::scroll_area(std::move(actions), menu.actions, ScrollbarAxes::Vertical)
                     .min_h(px(view_parts::button_height(window.rem_size()) + 2 * RING)))
          // The field takes the card's width, and asks none of it: a long placeholder scrolls in it
          // rather than widening the card.
          .child(div().flex_none().padding(margin).child(
              text_box(14 * z)
                  .id("edit-instruction")
                  .reveal(window.focus_reveal_pending() && menu.input.read(cx.app()).focus_handle.is_focused(window))
                  .w(px(0))
                  .min_w(percent(100))
                  .padding(Edges<Length>::all(px(8 * z)))
                  .border(Edges<Pixels>::all(1), theme.border)
                  .rounded(px(8 * z))
                  .child(base::input::textarea::Textarea(menu.input))));
  if (menu.error) {
    std::move(content).child(
        text_box(13 * z, std::nullopt, theme.danger).flex_none().padding(margin).child(text(*menu.error)));
  }
  std::move(content).child(div()
                               .flex_none()
                               .flex_row()
                               .justify(JustifyContent::End)
                               .gap(px(8 * z))
                               .padding(margin)
                               .child(view_parts::button("edit-close", "Close", false, true, theme)
                                          .on_click(cx.listener([](EditingView& view, const ClickEvent&, Window&,
                                                                   Cx& c) { view.close_editing(c); })))
                               .child(action_button(EditKind::Custom, theme, cx)));
  return AnyElement(
      view_parts::panel_card(div().id("editing-menu").tab_group().w(px(600 * z)).max_w(percent(100)), theme, 12 * z)
          .on_mouse_down(MouseButton::Left, keep_press)
          .child(view_parts::scroll_area(
                     div().flex_row().child(std::move(content).flex_grow(1).overflow_y_scroll(menu.scroll)),
                     menu.across, ScrollbarAxes::Horizontal)
                     .child(view_parts::scrollbar_overlay(menu.scroll, ScrollbarAxes::Vertical, true))));
}

}  // namespace editing_view
