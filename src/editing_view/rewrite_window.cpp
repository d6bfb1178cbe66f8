// The suggestion panel: the request's text beside the model's answer with the changed words marked, while it
// streams and once it is finished, with the follow-up actions under it. A press on the backdrop closes it.

#include <span>
#include <string>

#include "src/editing/edit_kind.h"
#include "src/editing_view/editing_view.h"
#include "src/editing_view/panel_rules.h"
#include "src/settings/settings.h"
#include "src/view_parts/button.h"
#include "src/view_parts/model_name.h"
#include "src/view_parts/panel_frame.h"
#include "src/view_parts/spinner.h"
#include "src/view_parts/text_box.h"
#include "ui/context.h"
#include "ui/element/element.h"
#include "ui/element/text.h"
#include "ui/input_events.h"
#include "ui/text/highlight.h"
#include "ui/window.h"

namespace {

using namespace ui;
using editing_view::EditingView;
using Cx = EditingView::Cx;
using editing::EditKind;
using editing::Reply;
using view_parts::text_box;

// A bordered card with a title line over its body; `lead` stands before the title.
Div column(std::string_view title, std::optional<AnyElement> lead, AnyElement body, const theme::Theme& theme,
           float z) {
  auto title_line = div().flex_row().items(AlignItems::Center).gap(px(6 * z));
  if (lead) std::move(title_line).child(std::move(*lead));
  std::move(title_line).child(text_box(12 * z, FONT_WEIGHT_SEMIBOLD, theme.muted).child(text(std::string(title))));
  // Both columns grow from the same basis and may shrink below their longest word, so that a long
  // word on one side does not take width from the other.
  return div()
      .flex_1()
      .min_w(px(0))
      .flex_col()
      .gap(px(8 * z))
      .padding(Edges<Length>::all(px(14 * z)))
      .border(Edges<Pixels>::all(1), theme.border)
      .rounded(px(10 * z))
      .child(std::move(title_line))
      .child(std::move(body));
}

HighlightStyle background(Hsla color) {
  HighlightStyle style;
  style.background_color = color;
  return style;
}

// Removed and inserted words: the palette's red and green washes.
Hsla removed_color(const theme::Theme& theme) { return theme.mark_very_hard; }
Hsla inserted_color(const theme::Theme& theme) { return theme.mark_passive; }

}  // namespace

namespace editing_view {

// Draws the panel from its state at this moment: a scrolling part with the texts and a fixed
// button row under it. The listeners run later, when `panel` may have been replaced, so they
// capture copies or nothing and reach the open panel through the view.
ui::AnyElement EditingView::rewrite_window(const Rewrite& panel, Cx& cx) {
  const float z = settings::ZOOM;
  const theme::Theme& theme = setting.theme;
  const EditKind kind = panel.request.kind;
  const Reply reply = editing::traits(kind).reply;
  const Suggestion& answer = panel.suggestion;
  // Null unless the answer has finished; the parts below that need a whole answer test it first.
  const rewrite::Suggested* finished = answer.ready();
  const bool feedback = editing_view::is_feedback_kind(kind);

  // This part may shrink below its content's height and scrolls instead, while the button row
  // keeps its height. Without the zero minimum a long text would push the buttons out of the card.
  auto content = div()
                     .id("rewrite-content")
                     .flex_shrink(1)
                     .min_h(px(0))
                     .flex_col()
                     .gap(px(16 * z))
                     .padding({px(24 * z), px(24 * z), px(8 * z), px(24 * z)})
                     .overflow_y_scroll(panel.scroll)
                     .child(text_box(20 * z, FONT_WEIGHT_SEMIBOLD).child(text(std::string(editing::label(kind)))))
                     .child(text_box(12 * z, std::nullopt, theme.muted)
                                .child(text(std::string(view_parts::model_name(panel.request.model)))));
  // The same exact comparison turns off the accept button in `rewrite_buttons`, so this sentence
  // tells the writer why. Feedback is commentary and not a new version of the text, so it is left
  // out.
  if (finished && finished->text == panel.request.text && !feedback) {
    std::move(content).child(text_box(13 * z).child(text("No changes suggested. Your text is unchanged.")));
  }

  // The request's text, with its removed words marked once the answer is finished.
  const std::span<const keldo_text::ByteRange> removed =
      finished ? std::span(panel.changes.old) : std::span<const keldo_text::ByteRange>();
  // Before the answer is finished, words it has not reached yet would look removed, hence the
  // empty span until then.
  AnyElement original = passage(panel.request.text, removed, background(removed_color(theme)));
  AnyElement answered = [&]() -> AnyElement {
    // Failure comes first: a failed answer without text would otherwise read as one still being
    // written.
    if (const std::string* failure = answer.failed()) {
      return AnyElement(text_box(17 * z, std::nullopt, theme.danger).child(text(*failure)));
    }
    const std::string& shown = answer.shown_text();
    if (shown.empty()) return AnyElement(text_box(17 * z, std::nullopt, theme.muted).child(text("Writing …")));
    // Sizes go in before the zoom, since `formatted_feedback` applies it: at a zoom of 1.5, 17
    // becomes 25.5, and passing `17 * z` would make it 38.25. 17 on 28 is also what `passage`
    // uses, so both columns have the same line height.
    if (feedback) return formatted_feedback(shown, 17, 28);
    // The ranges are byte offsets into `shown`, also while it streams, so `changes` has to be
    // brought up to date with each new piece of text; ranges of an earlier text could mark the
    // wrong words.
    return passage(shown, panel.changes.new_, background(inserted_color(theme)));
  }();
  std::optional<AnyElement> progress;
  if (answer.streaming()) progress = view_parts::spinner("rewrite-progress", 14, theme, z);
  std::move(content).child(
      div()
          .id("rewrite-columns")
          .flex_row()
          .gap(px(16 * z))
          .child(column(reply == Reply::Continuation ? "Insertion point" : "Original", std::nullopt,
                        std::move(original), theme, z))
          .child(column(feedback ? "Feedback" : "Suggestion", std::move(progress), std::move(answered), theme, z)));

  // Synonyms are no rewrite kind, so the button row has no accept button for them. Each synonym is
  // its own accept button and goes straight to `accept_edit`, which puts it in place of the
  // panel's source range.
  if (finished && reply == Reply::Synonyms) {
    auto row = div().flex_row().flex_wrap().gap(px(8 * z));
    for (std::size_t i = 0; i < finished->synonyms.size(); ++i) {
      const std::string& synonym = finished->synonyms[i];
      // The index keeps the element ids apart even if the model gives the same word twice. The
      // listener holds its own copy of the word, since the answer may be gone by the time of the
      // click.
      std::move(row).child(
          view_parts::button(ElementId("synonym", static_cast<std::int64_t>(i)), synonym, true, true, theme)
              .on_click(cx.listener(
                  [synonym](EditingView& view, const ClickEvent&, Window&, Cx& c) { view.accept_edit(synonym, c); })));
    }
    std::move(content).child(std::move(row));
  }
  // These buttons take the same road as "Try again" and differ only in the goal they hand to
  // `retry_suggestion`.
  if (finished && editing_view::offers_follow_ups(kind)) {
    auto row = div().flex_row().flex_wrap().gap(px(8 * z));
    for (const editing_view::FollowUp& follow_up : editing_view::FOLLOW_UPS) {
      std::move(row).child(
          view_parts::button(ElementId(std::string(follow_up.id)), std::string(follow_up.label), false, true, theme)
              .on_click(cx.listener([goal = follow_up.goal](EditingView& view, const ClickEvent&, Window&, Cx& c) {
                view.retry_suggestion(goal, c);
              })));
    }
    std::move(content).child(std::move(row));
  }
  if (panel.explanation) {
    // The explanation is a second `Suggestion` with states of its own, so it can stream or fail
    // while the answer above it stays finished.
    const Suggestion& explanation = *panel.explanation;
    auto section = text_box(14 * z)
                       .id("edit-explanation")
                       .flex_col()
                       .gap(px(8 * z))
                       .child(text_box(14 * z, FONT_WEIGHT_SEMIBOLD).child(text("Learn from this edit")));
    if (explanation.streaming()) {
      std::move(section).child(div()
                                   .flex_row()
                                   .items(AlignItems::Center)
                                   .gap(px(8 * z))
                                   .child(view_parts::spinner("explanation-progress", 14, theme, z))
                                   .child(text("Preparing your explanation …")));
    }
    // The body is added in each state: while the explanation streams, the text so far stands under
    // the progress line.
    auto body = div().child(formatted_feedback(explanation.shown_text(), 14, 23));
    // The colour is set on the box round the text, because `formatted_feedback` is given only a
    // text and its sizes and knows nothing of a failure.
    if (explanation.failed())
      std::move(body).text([danger = theme.danger](TextStyleRefinement& t) { t.color = danger; });
    std::move(content).child(std::move(section).child(std::move(body)));
  }

  // "Cancel" and the disabled "Try again" follow the suggestion alone. While only an explanation
  // streams, the row says "Close" and a new suggestion can be asked for.
  const editing_view::RewriteButtons shown =
      editing_view::rewrite_buttons(kind, answer, panel.explanation, panel.request.text);
  auto buttons = div()
                     .flex_none()
                     .flex_row()
                     .flex_wrap()
                     .justify(JustifyContent::End)
                     .gap(px(8 * z))
                     .padding({px(12 * z), px(24 * z), px(20 * z), px(24 * z)})
                     .child(view_parts::button("rewrite-close", std::string(shown.close), false, true, theme)
                                .on_click(cx.listener([](EditingView& view, const ClickEvent&, Window&, Cx& c) {
                                  view.close_rewrite(c);
                                })));
  // A disabled button only looks so; it gets no click handler.
  auto try_again = view_parts::button("rewrite-another", "Try again", false, shown.try_again, theme);
  if (shown.try_again) {
    std::move(try_again).on_click(cx.listener([](EditingView& view, const ClickEvent&, Window&, Cx& c) {
      view.retry_suggestion(editing::Reprompt::TryAgain, c);
    }));
  }
  std::move(buttons).child(std::move(try_again));
  if (shown.explain) {
    // One handler serves both labels: `true` asks for an explanation of the finished suggestion,
    // the first time or again after a failure, where `false` would ask for the suggestion itself.
    std::move(buttons).child(view_parts::button("rewrite-explain", std::string(*shown.explain), false, true, theme)
                                 .on_click(cx.listener([](EditingView& view, const ClickEvent&, Window&, Cx& c) {
                                   view.fetch_output(true, c);
                                 })));
  }
  // Offered for any finished answer, so feedback, which cannot replace text, can still be taken
  // out of the panel.
  if (shown.copy) {
    std::move(buttons).child(view_parts::button("rewrite-copy", "Copy", false, true, theme)
                                 .on_click(cx.listener([](EditingView& view, const ClickEvent&, Window&, Cx& c) {
                                   view.copy_suggestion(c);
                                 })));
  }
  // For rewrite kinds the button is drawn, disabled, from the start, so it does not appear only
  // when the answer finishes. It stays disabled after a failure or when the answer equals the
  // request's text.
  if (shown.use) {
    auto use = view_parts::button("rewrite-use", std::string(*shown.use), true, shown.use_enabled, theme);
    // Leaving out the handler bars only the click. The UseSuggestion action does not pass through
    // this button, so `use_suggestion` has to keep the same rule itself.
    if (shown.use_enabled) {
      std::move(use).on_click(
          cx.listener([](EditingView& view, const ClickEvent&, Window&, Cx& c) { view.use_suggestion(c); }));
    }
    std::move(buttons).child(std::move(use));
  }

  // The card fills the width the backdrop leaves it, up to 920 times the zoom: 1380 px at a zoom
  // of 1.5.
  auto frame =
      view_parts::panel_card(div().id("rewrite-panel").tab_group().w(percent(100)).max_w(px(920 * z)), theme, 12 * z)
          .on_mouse_down(MouseButton::Left, view_parts::keep_press)
          .child(std::move(content))
          .child(std::move(buttons));
  // The card is a child of the backdrop, so a press on it would travel on to this listener and
  // close the panel, stopping its call, if `keep_press` did not hold it back.
  return AnyElement(view_parts::scrim("rewrite-backdrop", rems(2), theme.scrim)
                        .on_mouse_down(MouseButton::Left, cx.listener([](EditingView& view, const MouseDownEvent&,
                                                                         Window&, Cx& c) { view.close_rewrite(c); }))
                        .child(std::move(frame)));
}

}  // namespace editing_view
