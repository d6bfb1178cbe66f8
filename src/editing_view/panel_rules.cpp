/*
 * Works out, from the edit kind's traits and the state of the model's answer, which parts the
 * suggestion panel draws, which buttons stand in its row and whether a suggestion may go into the
 * document. Nothing is stored here, so the panel can ask afresh whenever it is drawn.
 * `rewrite_buttons` makes the same test as `may_accept` for its accept button, on a `Suggestion`
 * instead of a string, so the two have to change together.
 */
#include "src/editing_view/panel_rules.h"

#include "src/editing_view/edit_flow.h"

namespace editing_view {

bool is_feedback_kind(EditKind kind) { return editing::traits(kind).reply == editing::Reply::Feedback; }

bool is_rewrite_kind(EditKind kind) { return editing::traits(kind).replaces_source(); }

bool may_accept(EditKind kind, const std::optional<std::string>& finished, std::string_view original) {
  // Compared byte for byte: "cat" for "cat" is refused, "cat." is not.
  return is_rewrite_kind(kind) && finished && *finished != original;
}

bool offers_follow_ups(EditKind kind) { return editing::traits(kind).follow_ups; }

RewriteButtons rewrite_buttons(EditKind kind, const Suggestion& suggestion,
                               const std::optional<Suggestion>& explanation, std::string_view request_text) {
  const rewrite::Suggested* finished = suggestion.ready();
  RewriteButtons buttons;
  buttons.close = suggestion.streaming() ? "Cancel" : "Close";
  buttons.try_again = !suggestion.streaming();
  const bool explanation_failed = explanation && explanation->failed();
  // A failed explanation counts as none, so the button returns as a retry; while one streams or
  // stands finished there is no button.
  if (finished && (!explanation || explanation_failed) && is_rewrite_kind(kind)) {
    buttons.explain = explanation_failed ? "Retry explanation" : "Explain changes";
  }
  buttons.copy = finished != nullptr;
  if (is_rewrite_kind(kind)) {
    const bool continuation = editing::traits(kind).reply == editing::Reply::Continuation;
    buttons.use = continuation ? "Insert continuation" : "Use suggestion";
    buttons.use_enabled = finished && finished->text != request_text;
  }
  return buttons;
}

}  // namespace editing_view
