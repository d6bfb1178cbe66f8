/*
 * Builds the finding, review-issue and spelling cards as element trees and works out the corner
 * each one hangs from. Each card starts from `card_frame`, gains a heading and a body, then its
 * clickable rows, and is returned by value; `card_overlay` wraps a finished card to place it in
 * the window. The builders keep no state between calls. Click handlers run after the builder has
 * returned, so they capture copies of the finding, fixes and callbacks rather than references to
 * the parameters.
 */
#include "src/window/finding_card.h"

#include "src/text_change/finding_marks.h"
#include "src/view_parts/button.h"
#include "src/window/card_at_caret.h"
#include "ui/element/text.h"

namespace window {
namespace {

using namespace ui;
using view_parts::button;

// The frame every card shares: a surface with a border, a small shadow and 13/19 px text, `width`·z wide.
Div card_frame(float width, float row_gap, const theme::Theme& theme, float zoom) {
  // Only the width and the text sizes follow `zoom` here; padding, gaps and corner radius are in
  // rems. With a `width` of 260 and a zoom of 1.5 the card is 390 px wide with 19.5 px text on
  // 28.5 px lines.
  return div()
      .margin({rems(0.5f), px(0), px(0), px(0)})
      .w(px(width * zoom))
      .padding({rems(0.625f), rems(0.75f), rems(0.625f), rems(0.75f)})
      .flex_col()
      .gap(rems(row_gap))
      .bg(theme.surface)
      .border(Edges<Pixels>::all(1), theme.border)
      .rounded(rems(0.5f))
      .shadow(small_shadow())
      .tab_group()
      .text([zoom](TextStyleRefinement& t) { t.font_size = px(13 * zoom), t.line_height = px(19 * zoom); });
}

// A dot in `color` before a title in weight 500.
Div card_header(Hsla color, std::string title, float zoom) {
  // The radius is far larger than half the 7 px side, which makes the square a circle. `flex_none`
  // keeps the dot from being squeezed when a long title needs the room.
  return div()
      .flex_row()
      .items(AlignItems::Center)
      .gap(rems(0.5f))
      .child(div().size(px(7 * zoom)).flex_none().rounded(px(9999)).bg(color))
      .child(
          div().text([](TextStyleRefinement& t) { t.font_weight = FONT_WEIGHT_MEDIUM; }).child(text(std::move(title))));
}

// Sets nothing but the text colour, so callers add the id, handlers and content of a row
// themselves.
Div colored(Hsla color) {
  return div().text([color](TextStyleRefinement& t) { t.color = color; });
}

// Reads the text a fix would replace, for `ShownFix::drawn`. A reversed range or one past the end
// gives an empty string, so `slice` is only asked for start ≤ end ≤ length: in a text of 10 bytes,
// the range 8 to 12 yields nothing.
std::string drawn_text(const rope::Rope& document, const analysis::Fix& fix) {
  if (fix.range.start > fix.range.end || fix.range.end > document.len()) return {};
  return document.slice(fix.range.start, fix.range.end);
}

}  // namespace

std::uint64_t finding_card_anchor(const analysis::Finding& finding, std::uint64_t caret) {
  auto k = static_cast<unsigned>(finding.kind);
  // Depends on the numeric order of the finding kinds: values 0 and 1 hang from the caret. For a
  // finding starting at 100 with the caret at 250, kind 1 gives 250 and kind 2 gives 100. Adding a
  // kind before these two would shift which ones follow the caret.
  return k <= 1 ? caret : finding.range.start;
}

// `point` is relative to the editor, so the editor's origin is added on both axes. With the
// editor's top at 50, a point at 200 and a line height of 20, the card's top is 270. Only the
// horizontal position is limited here; fitting the height is left to `card_overlay`.
ui::Point card_origin(ui::Bounds editor, ui::Point point, float line_height, float width) {
  float x = card_left(editor.origin.x + point.x, editor.origin.x + editor.size.width, width);
  return {x, editor.origin.y + point.y + line_height};
}

// Unlike in `card_origin`, nothing is added to the caret's position: it is used as it stands, in
// the same coordinates as the editor's bounds.
ui::Point issue_card_origin(ui::Bounds caret, std::optional<ui::Bounds> editor, float width) {
  ui::Bounds limit = editor.value_or(caret);
  float x = card_left(caret.origin.x, limit.origin.x + limit.size.width, width);
  return {x, caret.origin.y + caret.size.height};
}

// The height limit is what gives the scrolling an effect: without it the card would grow with its
// content and there would be nothing to scroll. `scroll` belongs to the caller and is changed
// through the reference, so it has to outlast this call.
ui::Anchored card_overlay(CardPlace place, ui::Div card, float zoom, CardScroll& scroll) {
  return anchored()
      .position(place.origin)
      .snap_to_window_with_margin(CARD_WINDOW_MARGIN * zoom)
      .fit_window_width()
      .keep_clear_above(place.band_top)
      // The overlay lays the card out in the window's width and the room beside its band: narrower than its own
      // width in a narrow window, its text wraps; the wheel over it scrolls the card, not the text.
      .child(std::move(card).max_w(percent(100)).max_h(percent(100)).overflow_y_scroll(scroll.at(place)));
}

// Stacks the title, the explanation, one row for the rewrite button and the main fix, then a line
// for each alternative fix. `document` must be the text the ranges of the finding refer to, since
// the fixes' present text is read from it while the card is built.
ui::Div finding_card(const analysis::Finding& finding, const rope::Rope& document, const theme::Theme& theme,
                     float zoom, FindingCardActions actions) {
  auto card = card_frame(FINDING_CARD_WIDTH, 0.25f, theme, zoom)
                  .child(card_header(text_change::kind_color(finding.kind, theme).with_alpha(0.85f),
                                     std::string(analysis::title(finding.kind)), zoom))
                  .child(colored(theme.muted).child(text(std::string(finding.shown_explanation()))));

  // A card as narrow as a small window puts a button that does not fit beside the other below it.
  auto row = div()
                 .flex_row()
                 .flex_wrap()
                 .items(AlignItems::Center)
                 .gap(rems(0.75f))
                 .margin({rems(0.25f), px(0), px(0), px(0)});
  if (shows_rewrite_button(finding)) {
    // Copied out so that the styling closure holds the colour itself and not a reference to
    // `theme`.
    auto surface = theme.surface;
    // Builder calls change the element in place; the one they return is the same.
    std::move(row).child(
        div()
            .id("rewrite")
            .padding({rems(0.125f), rems(0.5f), rems(0.125f), rems(0.5f)})
            .rounded(rems(0.375f))
            .bg(theme.accent)
            .cursor(CursorStyle::PointingHand)
            .text([surface](TextStyleRefinement& t) { t.color = surface, t.font_weight = FONT_WEIGHT_MEDIUM; })
            .hover([](StyleRefinement& s) { s.opacity = 0.85f; })
            .focusable()
            .focus_ring(theme.accent, theme.surface)
            .on_click([f = actions.fix_it_for_me, kept = finding](const ClickEvent&, Window& w, App& a) {
              // Calling an empty `std::function` throws, so a callback left unset makes the click
              // do nothing.
              if (f) f(kept, w, a);
            })
            .child(text("✦ Fix it for me")));
  }
  // Makes one click handler per fix. The callback is copied into each handler, not moved, because
  // the main fix and every alternative need their own.
  auto on_fix = [f = actions.apply](ShownFix shown) {
    return [f, shown = std::move(shown)](const ClickEvent&, Window& w, App& a) {
      if (f) f(shown, w, a);
    };
  };
  if (finding.fix) {
    const auto& fix = *finding.fix;
    // `drawn_text` runs now, not at the click, so the handler receives what the range held when
    // the card was built and can tell whether the document has changed since.
    std::move(row).child(colored(theme.accent)
                             .id("apply-fix")
                             .cursor(CursorStyle::PointingHand)
                             .text([](TextStyleRefinement& t) { t.font_weight = FONT_WEIGHT_MEDIUM; })
                             .hover([](StyleRefinement& s) { s.opacity = 0.75f; })
                             .focusable()
                             .focus_ring(theme.accent, theme.surface)
                             .on_click(on_fix({fix, drawn_text(document, fix)}))
                             .child(text(std::string(fix.label))));
  }
  // The row is moved into the card, so its buttons must be in place before this step. It is added
  // even when it holds no button.
  std::move(card).child(std::move(row));
  for (std::size_t i = 0; i < finding.fixes.size(); ++i) {
    const auto& fix = finding.fixes[i];
    std::move(card).child(colored(theme.accent)
                              .id(ElementId("alternative", static_cast<std::int64_t>(i)))
                              .cursor(CursorStyle::PointingHand)
                              .focusable()
                              .focus_ring(theme.accent, theme.surface)
                              .on_click(on_fix({fix, drawn_text(document, fix)}))
                              .child(text(std::string(fix.label))));
  }
  return card;
}

// `reason` is only a view, so its characters are copied into the text element, which may outlive
// them.
ui::Div review_issue_card(review::Category category, std::string_view reason, const theme::Theme& theme, float zoom,
                          Click fix_it_for_me, Click ignore) {
  // Adapts a `Click`, which takes no event, to the handler a button expects. It takes the callback
  // by value, so each of the two is moved into the one handler that uses it.
  auto clicked = [](Click f) {
    return [f = std::move(f)](const ClickEvent&, Window& w, App& a) {
      if (f) f(w, a);
    };
  };
  return card_frame(ISSUE_CARD_WIDTH, 0.5f, theme, zoom)
      .child(card_header(theme.mark_review.with_alpha(0.9f), std::string(category_label(category)), zoom))
      .child(colored(theme.text).child(text(std::string(reason))))
      .child(
          div()
              .flex_row()
              .flex_wrap()
              .items(AlignItems::Center)
              .gap(rems(0.75f))
              .child(button("fix-writing-issue", "✦ Fix it for me", true, true, theme)
                         .on_click(clicked(std::move(fix_it_for_me))))
              .child(
                  button("ignore-writing-issue", "Ignore", false, true, theme).on_click(clicked(std::move(ignore)))));
}

ui::Div spelling_card(const std::vector<std::string>& guesses, const theme::Theme& theme, float zoom,
                      std::function<void(std::size_t, ui::Window&, ui::App&)> replace, Click learn) {
  auto card =
      card_frame(FINDING_CARD_WIDTH, 0.25f, theme, zoom)
          .child(
              div().text([](TextStyleRefinement& t) { t.font_weight = FONT_WEIGHT_MEDIUM; }).child(text("Spelling")));
  // With no guesses the loop below adds nothing, and this line stands in for the rows.
  if (guesses.empty()) std::move(card).child(colored(theme.muted).child(text("No suggestions.")));
  for (std::size_t i = 0; i < guesses.size(); ++i) {
    std::move(card).child(colored(theme.accent)
                              .id(ElementId("spelling-replacement", static_cast<std::int64_t>(i)))
                              .cursor(CursorStyle::PointingHand)
                              .focusable()
                              .focus_ring(theme.accent, theme.surface)
                              .hover([](StyleRefinement& s) { s.opacity = 0.75f; })
                              .on_click([replace, i](const ClickEvent&, Window& w, App& a) {
                                if (replace) replace(i, w, a);
                              })
                              .child(text(guesses[i])));
  }
  auto hover_text = theme.text;
  // This row is added whether or not there are guesses, so a word without any can still be
  // learned.
  return std::move(card).child(colored(theme.muted)
                                   .id("learn-spelling")
                                   .margin({rems(0.25f), px(0), px(0), px(0)})
                                   .cursor(CursorStyle::PointingHand)
                                   .focusable()
                                   .focus_ring(theme.accent, theme.surface)
                                   .hover([hover_text](StyleRefinement& s) { s.text.color = hover_text; })
                                   .on_click([learn = std::move(learn)](const ClickEvent&, Window& w, App& a) {
                                     if (learn) learn(w, a);
                                   })
                                   .child(text("Learn spelling")));
}

}  // namespace window
