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

ui::AnyElement EditingView::editing_overlay(Cx& cx) {
  return AnyElement(view_parts::scrim("editing-menu-backdrop", rems(2), setting.theme.scrim)
                        .on_mouse_down(MouseButton::Left, cx.listener([](EditingView& view, const MouseDownEvent&,
                                                                         Window&, Cx& c) { view.close_editing(c); }))
                        .child(editing_window(cx)));
}

ui::AnyElement EditingView::editing_window(Cx& cx) {
  const EditingMenu& menu = *this->menu;
  const theme::Theme& theme = setting.theme;
  const float z = settings::ZOOM;
  // The field takes the palette in force, light or dark, at every frame.
  using Field = base::input::state::InputBaseState<base::input::kind::TextareaMode>;
  menu.input.update(
      cx.app(), [&](Field& field, Field::Cx&) { base::input::state::set_editor_style(field, theme.input_style()); });
  const std::string scope = menu.selection.is_empty() ? "Whole document" : "Selected text";
  // The actions and the field scroll when the window is short; the error and the footer's buttons stay in view.
  auto content =
      div()
          .id("editing-menu-content")
          .flex_shrink(1)
          .min_h(px(0))
          .overflow_y_scroll(menu.scroll)
          .flex_col()
          .gap(px(14 * z))
          .padding({px(20 * z), px(20 * z), px(0), px(20 * z)})
          .child(div()
                     .flex_col()
                     .gap(px(4 * z))
                     .child(text_box(20 * z, FONT_WEIGHT_SEMIBOLD).child(text("Edit text")))
                     .child(text_box(13 * z, std::nullopt, theme.muted)
                                .child(text(std::string(view_parts::model_name(setting.model)) + " · " + scope))))
          .child(action_row(editing_view::FIRST_ROW, z, theme, cx))
          .child(text_box(13 * z, FONT_WEIGHT_SEMIBOLD).child(text("Tone and style")))
          .child(action_row(editing_view::TONE_ROW, z, theme, cx))
          .child(text_box(14 * z)
                     .id("edit-instruction")
                     .padding(Edges<Length>::all(px(8 * z)))
                     .border(Edges<Pixels>::all(1), theme.border)
                     .rounded(px(8 * z))
                     .child(base::input::textarea::Textarea(menu.input)));
  auto pinned = div().flex_none().flex_col().gap(px(14 * z)).padding({px(14 * z), px(20 * z), px(20 * z), px(20 * z)});
  if (menu.error) std::move(pinned).child(text_box(13 * z, std::nullopt, theme.danger).child(text(*menu.error)));
  std::move(pinned).child(div()
                              .flex_row()
                              .justify(JustifyContent::End)
                              .gap(px(8 * z))
                              .child(view_parts::button("edit-close", "Close", false, true, theme)
                                         .on_click(cx.listener([](EditingView& view, const ClickEvent&, Window&,
                                                                  Cx& c) { view.close_editing(c); })))
                              .child(action_button(EditKind::Custom, theme, cx)));
  return AnyElement(
      view_parts::panel_card(div().id("editing-menu").tab_group().w(px(600 * z)).max_w(percent(100)), theme, 12 * z)
          .on_mouse_down(MouseButton::Left, keep_press)
          .child(std::move(content))
          .child(std::move(pinned)));
}

}  // namespace editing_view
