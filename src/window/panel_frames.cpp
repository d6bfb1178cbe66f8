/*
 * Builds the three overlay panels as element trees: each function assembles a card from the
 * theme's colours, hands it to a scrim and returns the whole for the caller to place. Nothing is
 * kept between calls, so what a panel shows comes entirely from its arguments. Presses travel back
 * through the PanelAction callbacks, each wrapped in a handler that first checks it is set. The
 * panels do not close themselves; that is left to what the callbacks do.
 */
#include "src/window/panel_frames.h"

#include <string>
#include <utility>

#include "src/view_parts/button.h"
#include "src/view_parts/panel_frame.h"
#include "src/window/release_notes.h"
#include "ui/element/text.h"

namespace window {
using namespace ui;
using view_parts::button;
using view_parts::keep_press;
using view_parts::panel_card;
using view_parts::scrim;

// Stacks a fixed header, a scrolling body and a fixed footer. With no notes the body is simply
// empty, and both ways of closing remain.
ui::Div whats_new_overlay(const std::vector<update::notes::Note>& notes, const theme::Theme& theme,
                          const ui::ScrollHandle& scroll, const std::optional<ui::FocusHandle>& focus,
                          PanelAction close) {
  // Shared by the header's close button and "Got it", so both act alike. Calling an empty
  // std::function throws, hence the check: without an action a press does nothing.
  auto on_click = [close](const ClickEvent&, Window& window, App& app) {
    if (close) close(window, app);
  };
  // Colours are copied out so that the style closures below capture values and hold no reference
  // into `theme`.
  auto text = theme.text;
  auto muted = theme.muted;
  // Edges are given as top, right, bottom, left: {0, 0, 1, 0} rules off the header's bottom, and
  // the footer's {1, 0, 0, 0} its own top.
  auto header =
      div()
          .flex_none()
          .h(px(52))
          .padding({px(0), px(12), px(0), px(20)})
          .flex_row()
          .items(AlignItems::Center)
          .border({0, 0, 1, 0}, theme.border)
          .child(div()
                     .flex_1()
                     .text([](TextStyleRefinement& t) { t.font_weight = FONT_WEIGHT_SEMIBOLD, t.font_size = px(14); })
                     .child(ui::text("What's new in Keldo Writer")))
          .child(div()
                     .id("whats-new-close")
                     .size(px(26))
                     .rounded(px(7))
                     .flex_row()
                     .items(AlignItems::Center)
                     .justify(JustifyContent::Center)
                     .cursor(CursorStyle::PointingHand)
                     .text([muted](TextStyleRefinement& t) { t.color = muted; })
                     .hover([text, fill = theme.border](StyleRefinement& s) {
                       s.text.color = text;
                       s.background = Background(fill);
                     })
                     .focusable()
                     .focus_ring(theme.accent, theme.surface)
                     .on_click(on_click)
                     .child(ui::text("\u00d7")));
  auto column = div().padding({px(20), px(22), px(20), px(22)}).flex_col().gap(px(18));
  // The builder call changes `column` in place, so it stays usable on the next pass despite the
  // std::move. Notes appear in the order of the vector.
  for (const update::notes::Note& note : notes) std::move(column).child(release_notes(note, theme));
  // The zero minimum height lets the body shrink below the height of its notes. Without it long
  // notes would push the footer out of the frame instead of scrolling.
  auto body = div().id("whats-new-body").flex_1().min_h(px(0)).overflow_y_scroll(scroll).child(std::move(column));
  auto footer = div()
                    .flex_none()
                    .padding({px(12), px(16), px(12), px(16)})
                    .flex_row()
                    .justify(JustifyContent::End)
                    .border({1, 0, 0, 0}, theme.border)
                    .child(button("whats-new-done", "Got it", true, true, theme).on_click(on_click));
  // Fills the space it is given up to 880 by 760. The focus handle is optional and is dereferenced
  // only when it holds a value.
  auto frame = div()
                   .id("whats-new")
                   .w(percent(100))
                   .max_w(px(880))
                   .h(percent(100))
                   .max_h(px(760))
                   .flex_col()
                   .bg(theme.surface)
                   .border(Edges<Pixels>::all(1), theme.border)
                   .rounded(rems(0.75f))
                   .shadow(large_shadow())
                   .overflow_hidden()
                   .text([text](TextStyleRefinement& t) { t.color = text; })
                   .on_mouse_down(MouseButton::Left, keep_press)
                   .tab_group()
                   .when(focus.has_value(), [&](Div&& d) -> Div&& { return std::move(d).track_focus(*focus); })
                   .child(std::move(header))
                   .child(std::move(body))
                   .child(std::move(footer));
  return scrim("whats-new-scrim", rems(1.5f), theme.scrim).child(std::move(frame));
}

// The ring follows `leave_focused` alone, not the buttons' real focus, so the caller must build
// the panel again with the flag flipped to move it. Exactly one button is ringed at a time.
ui::Div leave_question_overlay(const LeaveQuestionView& question, const theme::Theme& theme, PanelAction cancel,
                               PanelAction leave) {
  // Makes a separate handler for each button, owning its copy of the action; an empty action makes
  // the press do nothing.
  auto click = [](PanelAction action) {
    return [action = std::move(action)](const ClickEvent&, Window& window, App& app) {
      if (action) action(window, app);
    };
  };
  // The ring sits outside the button with a gap of the panel's colour, so it shows around a filled button too
  // and the focused button keeps its size.
  auto ringed = [ring = theme.accent](Div button, bool focused) {
    // Both states take 4px a side: 4 of padding unfocused, or 2 of border plus 2 of padding
    // focused. Moving the ring therefore shifts nothing.
    return div()
        .p(px(4))
        .rounded(rems(0.625f))
        .when(focused, [ring](Div&& d) -> Div&& { return std::move(d).border(Edges<Pixels>::all(2), ring).p(px(2)); })
        .child(std::move(button));
  };
  auto muted = theme.muted;
  auto frame =
      div()
          .id("leave-question")
          .w(px(400))
          .max_w(percent(100))
          .flex_col()
          .gap(px(8))
          .p(px(20))
          .bg(theme.surface)
          .border(Edges<Pixels>::all(1), theme.border)
          .rounded(rems(0.75f))
          .shadow(large_shadow())
          .text([text = theme.text](TextStyleRefinement& t) { t.color = text; })
          .on_mouse_down(MouseButton::Left, keep_press)
          .child(div()
                     .text([](TextStyleRefinement& t) { t.font_weight = FONT_WEIGHT_SEMIBOLD, t.font_size = px(15); })
                     .child(ui::text(question.title)))
          .child(div()
                     .text([muted](TextStyleRefinement& t) {
                       t.font_size = px(13), t.line_height = px(19), t.color = muted;
                     })
                     .child(ui::text(question.text)))
          .child(
              div()
                  .margin({px(8), px(0), px(0), px(0)})
                  .flex_row()
                  .justify(JustifyContent::End)
                  .gap(px(6))
                  .child(ringed(button("leave-question-cancel", "Cancel", false, true, theme).on_click(click(cancel)),
                                !question.leave_focused))
                  .child(ringed(
                      button("leave-question-leave", question.leave_label, true, true, theme).on_click(click(leave)),
                      question.leave_focused)));
  return scrim("leave-question-scrim", rems(1.5f), theme.scrim).child(std::move(frame));
}

// Takes ownership of `view` and wraps it without looking inside; `onboarding` affects only the
// width.
ui::Div settings_overlay(ui::AnyElement view, bool onboarding, const theme::Theme& theme, float zoom,
                         PanelAction backdrop_press) {
  // At a zoom of 1.5 the settings ask for 1320px and the onboarding for 1080px, and max_w then
  // caps either at the width available.
  auto frame =
      panel_card(div().id("settings-frame").w(px((onboarding ? 720 : 880) * zoom)).max_w(percent(100)), theme, 8 * zoom)
          .on_mouse_down(MouseButton::Left, keep_press)
          .child(std::move(view));
  // The backdrop is black at 35% whatever the theme, unlike the other two panels, which use
  // theme.scrim. Its press handler sits on the card's parent, which is why the card has keep_press
  // for presses landing inside it.
  return scrim("settings-scrim", px(0), Hsla{0, 0, 0, 0.35f})
      .on_mouse_down(MouseButton::Left,
                     [press = std::move(backdrop_press)](const MouseDownEvent&, Window& window, App& app) {
                       if (press) press(window, app);
                     })
      .child(std::move(frame));
}

}  // namespace window
