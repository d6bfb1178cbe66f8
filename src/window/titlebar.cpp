/*
 * Builds the titlebar from a state and a set of handlers, afresh on each call. The title and the
 * buttons form one layer that fades with the hover state, while the bar around it keeps its height
 * and carries the pointer listeners. Buttons get their look and tooltip from one function, and
 * their action is attached afterwards by a local wrapper.
 */
#include "src/window/titlebar.h"

#include <chrono>

#include "src/view_parts/panel_frame.h"
#include "src/window/window_layout.h"
#include "ui/element/animation.h"
#include "ui/element/svg.h"
#include "ui/element/text.h"
#include "ui/element/view.h"

namespace window {

std::string TitlebarTooltip::text_for(std::string_view label, std::string_view shortcut) {
  return std::string(label) + "  " + std::string(shortcut);
}

ui::Div TitlebarTooltip::render(ui::Window&, ui::Context<TitlebarTooltip>&) const {
  using namespace ui;
  auto color = theme.text;
  return div()
      .padding({rems(0.25f), rems(0.5f), rems(0.25f), rems(0.5f)})
      .rounded(rems(0.375f))
      .bg(theme.surface)
      .border(Edges<Pixels>::all(1), theme.border)
      .text([color](TextStyleRefinement& t) { t.font_size = px(12), t.color = color; })
      .child(ui::text(text));
}

ui::Div titlebar_button(std::string_view id, std::string_view icon, std::string_view label, std::string_view shortcut,
                        bool active, const theme::Theme& theme) {
  using namespace ui;
  // Label, shortcut and theme are copied into the tooltip value now, so the views and the
  // reference passed in need not outlive this call. Each time the factory runs it makes a new
  // entity from that value.
  auto tip = [tooltip = TitlebarTooltip{TitlebarTooltip::text_for(label, shortcut), theme}](Window&, App& app) {
    return AnyView(app.new_entity<TitlebarTooltip>([&](Context<TitlebarTooltip>&) { return tooltip; }));
  };
  auto hover_fill = theme.glass_hover;
  // `active` changes only the icon's colour; the fill, border and shadows are the same in both
  // states.
  auto icon_color = active ? theme.accent : theme.muted;
  return div()
      .id(std::string(id))
      .size(px(28))
      .flex_none()
      .items(AlignItems::Center)
      .justify(JustifyContent::Center)
      .cursor(CursorStyle::PointingHand)
      .rounded(px(9999))
      .bg(theme.glass)
      .border(Edges<Pixels>::all(1), theme.glass_border)
      .shadow({BoxShadow{theme.glass_highlight, {0, 1}, 0, 0, true}, BoxShadow{theme.glass_shadow, {0, 2}, 8, 0}})
      .hover([hover_fill](StyleRefinement& s) { s.background = Background(hover_fill); })
      .on_mouse_down(MouseButton::Left, view_parts::keep_press)
      .tooltip(std::move(tip))
      .a11y_role(A11yRole::Button)
      .a11y_name(std::string(label))
      .a11y_shortcut(std::string(shortcut))
      .child(svg().path(std::string(icon)).size(px(15)).text_color(icon_color));
}

ui::Div titlebar(const TitlebarState& state, const theme::Theme& theme, float zoom, TitlebarHandlers handlers) {
  using namespace ui;
  // A click runs the handler; so does the accessibility client's click.
  auto pressed = [](Div button, std::function<void(Window&, App&)> f) -> Div {
    // The handler is copied, not moved, because the click listener below needs it too. An empty
    // handler registers no accessibility click, while a pointer click on such a button does
    // nothing.
    if (f) std::move(button).on_a11y_click(f);
    return std::move(button).on_click([f](const ClickEvent&, Window& w, App& a) {
      if (f) f(w, a);
    });
  };
  // Absolute placement takes the buttons out of the row, so they do not push the title off centre.
  // Only top and right are fixed: 6 px above a 28 px button leaves 6 px below it in the 40 px bar.
  auto buttons =
      div()
          .absolute()
          .inset({px(6), px(12), Length::automatic(), Length::automatic()})
          .flex_row()
          .items(AlignItems::Center)
          .gap(rems(0.5f))
          .child(div()
                     .flex_row()
                     .items(AlignItems::Center)
                     .gap(rems(0.5f))
                     .child(pressed(titlebar_button("edit-text", "icons/sparkles.svg", "Edit text",
                                                    state.shortcuts.edit_text, state.editing_menu_open, theme),
                                    std::move(handlers.edit_text)))
                     .child(pressed(titlebar_button("writing-mode", "icons/spell-check.svg",
                                                    state.writing_mode ? "Show editing marks" : "Hide editing marks",
                                                    state.shortcuts.writing_mode, !state.writing_mode, theme),
                                    std::move(handlers.writing_mode))))
          .child(pressed(titlebar_button("preview-toggle", "icons/play.svg", "Preview", state.shortcuts.preview,
                                         state.preview_open, theme),
                         std::move(handlers.preview)));
  // Zero insets stretch this layer over the whole bar, so the title is centred in the bar and the
  // buttons' insets count from the bar's edges.
  auto chrome = div()
                    .absolute()
                    .inset(Edges<Length>::all(px(0)))
                    .items(AlignItems::Center)
                    .justify(JustifyContent::Center)
                    .child(ui::text("Untitled"))
                    .child(std::move(buttons));
  bool hovered = state.hovered;
  // The id differs between hovered and not, which keeps the two fades apart as separate
  // animations. `t` is the progress: at 0.25 the chrome has opacity 0.25 on the way in and 0.75 on
  // the way out.
  auto fading = with_animation(ElementId("titlebar-chrome", hovered ? 1 : 0), std::move(chrome),
                               Animation{std::chrono::milliseconds(chrome_fade_millis(hovered)), false, ease_in_out},
                               [hovered](Div d, float t) { return std::move(d).opacity(hovered ? t : 1 - t); });
  auto muted = theme.muted;
  // Zoom scales only the title's font, 13 px at zoom 1. The bar's height stays at
  // `TITLEBAR_HEIGHT`, which the window's layout functions subtract from the viewport at any zoom.
  auto out = div()
                 .id("titlebar")
                 .relative()
                 .h(px(TITLEBAR_HEIGHT))
                 .flex_none()
                 .flex_row()
                 .items(AlignItems::Center)
                 .justify(JustifyContent::Center)
                 .text([muted, zoom](TextStyleRefinement& t) { t.font_size = px(13 * zoom), t.color = muted; })
                 .child(std::move(fading));
  // Builder calls change the element in place; the one they return is the same.
  if (handlers.hover) std::move(out).on_hover(std::move(handlers.hover));
  // An empty listener is not attached at all, so a caller may leave out those it does not need.
  // `handlers` was taken by value, so its members can be moved from here.
  if (handlers.press) std::move(out).on_mouse_down(MouseButton::Left, std::move(handlers.press));
  if (handlers.move) std::move(out).on_mouse_move(std::move(handlers.move));
  if (handlers.release) std::move(out).on_mouse_up(MouseButton::Left, std::move(handlers.release));
  return out;
}

}  // namespace window
