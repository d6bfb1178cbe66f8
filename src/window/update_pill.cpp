/*
 * Lays out a pill as its text, then the buttons its flags ask for, then the dismiss button. The
 * click listeners capture copies of their action and of the values they report, so a click tells
 * the handler what this pill showed when it was built, even if the state has changed since.
 */
#include "src/window/update_pill.h"

#include "ui/element/text.h"

namespace window {

ui::Div pill(const Pill& shown, const theme::Theme& theme, PillActions actions) {
  using namespace ui;
  // Only the right and bottom offsets are fixed, 16 px and 44 px, so the pill stays anchored there
  // whatever the length of its text.
  auto out = div()
                 .absolute()
                 .inset({Length::automatic(), px(16), px(44), Length::automatic()})
                 .h(px(34))
                 .padding({px(0), px(6), px(0), px(14)})
                 .flex_row()
                 .items(AlignItems::Center)
                 .gap(px(10))
                 .bg(theme.surface)
                 .border(Edges<Pixels>::all(1), theme.border)
                 .rounded(px(9999))
                 .shadow(large_shadow())
                 .text([](TextStyleRefinement& t) { t.font_size = px(13); })
                 .child(text(shown.text));
  if (shown.restart) {
    // The colours are copied into locals so that the style callbacks hold values and no reference
    // to `theme`.
    auto surface = theme.surface;
    // Builder calls change the element in place; the one they return is the same.
    std::move(out).child(
        div()
            .id("update-restart")
            .h(px(24))
            .padding({px(0), px(10), px(0), px(10)})
            .items(AlignItems::Center)
            .rounded(px(9999))
            .cursor(CursorStyle::PointingHand)
            .bg(theme.accent)
            .text([surface](TextStyleRefinement& t) { t.color = surface, t.font_weight = FONT_WEIGHT_SEMIBOLD; })
            .hover([](StyleRefinement& s) { s.opacity = 0.9f; })
            .focusable()
            .focus_ring(theme.accent, theme.surface)
            .on_click([f = actions.restart](const ClickEvent&, Window& w, App& a) {
              if (f) f(w, a);
            })
            .child(text("Restart")));
  }
  if (shown.what_changed) {
    auto accent = theme.accent;
    std::move(out).child(
        div()
            .id("update-notes")
            .padding({px(0), px(6), px(0), px(6)})
            .cursor(CursorStyle::PointingHand)
            .text([accent](TextStyleRefinement& t) { t.color = accent; })
            .rounded(px(9999))
            .focusable()
            .focus_ring(theme.accent, theme.surface)
            .on_click([f = actions.notes, kept = shown.shows_updated](const ClickEvent&, Window& w, App& a) {
              // `kept` tells the handler which case the notes are for: `update_pill` sets it for
              // "Updated to …" and leaves it false for a waiting update, though both show this
              // button.
              if (f) f(kept, w, a);
            })
            .child(text("What changed")));
  }
  auto faint = theme.faint;
  auto hover_text = theme.text;
  auto hover_fill = theme.border;
  return std::move(out).child(
      div()
          .id("update-dismiss")
          .size(px(24))
          .items(AlignItems::Center)
          .justify(JustifyContent::Center)
          .rounded(px(9999))
          .text([faint](TextStyleRefinement& t) { t.color = faint; })
          .hover([hover_text, hover_fill](StyleRefinement& s) {
            s.text.color = hover_text;
            s.background = Background(hover_fill);
          })
          .focusable()
          .focus_ring(theme.accent, theme.surface)
          .on_click([f = actions.dismiss, kept = shown.text](const ClickEvent&, Window& w, App& a) {
            // The handler gets the exact text of this pill because `update_pill` hides a pill by
            // comparing its whole text with the dismissed one. A shortened or rebuilt text would
            // not match, and the pill would come back.
            if (f) f(kept, w, a);
          })
          .child(text("×")));
}

}  // namespace window
