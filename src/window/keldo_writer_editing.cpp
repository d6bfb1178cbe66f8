// The root view's side of a model-backed edit: the editing menu, the suggestion panel and the model call that
// feeds it, and putting an accepted suggestion into the document.

#include <algorithm>
#include <memory>
#include <utility>

#include "base/input/state/state.h"
#include "src/analysis/result.h"
#include "src/editing/request.h"
#include "src/editing_view/edit_flow.h"
#include "src/review/review.h"
#include "src/rewrite/markdown_protection.h"
#include "src/window/card_at_caret.h"
#include "src/window/handler_guards.h"
#include "src/window/keldo_writer.h"
#include "ui/app.h"
#include "ui/clipboard.h"
#include "ui/context.h"
#include "ui/window.h"

namespace {

constexpr std::string_view MENU_PLACEHOLDER = "What would you like to change?";
constexpr std::string_view TEXT_CHANGED = "The text changed. Close this menu and select it again.";

using Instruction = base::input::state::InputBaseState<base::input::kind::TextareaMode>;

}  // namespace

void KeldoWriter::open_editing(ui::Window& window, Cx& cx) {
  if (settings || whats_new) return;
  close_rewrite(window, cx);
  if (preview) toggle_preview(window, cx);
  ui::App& app = cx.app();
  const Editor& state = editor.read(app);
  const base::input::cursor::Selection& active = state.selections.active();
  auto input = Instruction::create(window, app);
  input.update(app,
               [](Instruction& field, Instruction::Cx&) { field.placeholder = base::SharedString(MENU_PLACEHOLDER); });
  panel_->menu = std::make_shared<EditingMenu>(
      EditingMenu{std::move(input), state.text.to_string(), std::nullopt, {active.start, active.end}, {}});
  // The view's own focus carries the key context in which Escape closes the menu.
  window.focus(focus_handle);
  cx.notify();
}

void KeldoWriter::close_editing(ui::Window& window, Cx& cx) {
  if (!std::exchange(panel_->menu, nullptr)) return;
  focus_editor(window, cx.app());
  cx.notify();
}

void KeldoWriter::run_action(edit_request::EditKind kind, ui::Window& window, Cx& cx) {
  if (!panel_->menu) return;
  ui::App& app = cx.app();
  EditingMenu& menu = *panel_->menu;
  if (editor.read(app).text.to_string() != menu.text) {
    menu.error = std::string(TEXT_CHANGED);
    cx.notify();
    return;
  }
  const std::string instruction = menu.input.read(app).text.to_string();
  auto built = edit_request::Request::for_action(menu.text, menu.selection.start, menu.selection.end, kind, instruction,
                                                 person.model.local_model(), person.terms);
  if (!built) {
    menu.error = std::move(built.error());
    cx.notify();
    return;
  }
  panel_->menu = nullptr;
  begin_edit(std::move(built->first), built->second, window, cx);
}

void KeldoWriter::begin_edit(edit_request::Request request, edit_request::Source source, ui::Window& window, Cx& cx) {
  // Replacing an open panel stops its call.
  panel_->rewrite = std::make_shared<Rewrite>(std::move(request), source);
  // The view's own focus carries the key context in which Escape closes the panel and Enter accepts.
  window.focus(focus_handle);
  fetch_output(false, cx);
  // No check runs while a panel is open.
  schedule_writing_feedback(cx);
}

void KeldoWriter::fetch_output(bool explain, Cx& cx) {
  if (!panel_->rewrite) return;
  Rewrite& panel = *panel_->rewrite;
  std::optional<edit_request::Request> request;
  if (explain) {
    const rewrite::Suggested* finished = panel.suggestion.ready();
    if (!finished) return;
    request = panel.request.explanation(finished->text);
  } else {
    request = panel.request;
  }

  editing::stop(*panel.cancellation);
  panel.cancellation = std::make_shared<rewrite::Cancellation>();
  const std::uint64_t id = panel.cancellation->id();
  if (explain) {
    panel.explanation = Suggestion{Suggestion::Streaming{}};
    panel.scroll.scroll_to_bottom();
  } else {
    panel.suggestion = Suggestion{Suggestion::Streaming{}};
    panel.changes = {};
    panel.explanation.reset();
    panel.scroll.scroll_to_top();
  }

  ui::App& app = cx.app();
  auto [sender, receiver] = ui::unbounded_channel<editing::Progress>(app.foreground_executor());
  editing::Clock now = [dispatcher = app.foreground_executor().dispatcher()] { return dispatcher->now(); };
  app.background_executor()
      .spawn([request = std::move(*request),
              cancellation = std::shared_ptr<const rewrite::Cancellation>(panel.cancellation),
              sender = std::move(sender), suggester = app.default_global<editing::Suggester>(),
              now = std::move(now)]() mutable {
        editing::run_suggestion(std::move(request), std::move(cancellation), std::move(sender), suggester, now);
      })
      .detach();
  panel.task =
      cx.spawn([receiver = std::move(receiver), id, explain](ui::WeakEntity<KeldoWriter> self, ui::App& app) mutable {
        return editing::receive_progress(std::move(self), app, std::move(receiver), id, explain);
      });
  cx.notify();
}

void KeldoWriter::use_suggestion(ui::Window& window, Cx& cx) {
  if (!panel_->rewrite) return;
  const rewrite::Suggested* finished = panel_->rewrite->suggestion.ready();
  const std::optional<std::string> text = finished ? std::optional(finished->text) : std::nullopt;
  if (!keldo_writer::may_accept(panel_->rewrite->request.kind, text, panel_->rewrite->request.text)) return;
  accept_edit(*text, window, cx);
}

void KeldoWriter::accept_edit(std::string text, ui::Window& window, Cx& cx) {
  if (!panel_->rewrite) return;
  const std::string current = editor.read(cx.app()).text.to_string();
  auto refuse = [&](std::string sentence) {
    panel_->rewrite->suggestion = Suggestion{Suggestion::Failed{std::move(sentence)}};
    cx.notify();
  };
  auto replacement = panel_->rewrite->source.replacement(current, std::move(text));
  if (!replacement) return refuse(std::move(replacement.error()));
  const keldo_text::ByteRange range = panel_->rewrite->source.range;
  std::string updated = current;
  updated.replace(range.start, range.end - range.start, *replacement);
  if (auto refusal = rewrite::preserve_markdown(current, updated)) return refuse(std::move(*refusal));
  // Closed before the document changes, so a call still running (an explanation) stops first.
  panel_->rewrite = nullptr;
  replace(range, std::move(*replacement), window, cx);
  cx.notify();
}

void KeldoWriter::retry_suggestion(edit_request::Reprompt next, Cx& cx) {
  if (!panel_->rewrite || panel_->rewrite->suggestion.streaming()) return;
  if (const rewrite::Suggested* finished = panel_->rewrite->suggestion.ready()) {
    panel_->rewrite->request.retry(finished->text, next);
  } else {
    panel_->rewrite->request.reprompt = next;
  }
  fetch_output(false, cx);
}

void KeldoWriter::close_rewrite(ui::Window& window, Cx& cx) {
  if (!std::exchange(panel_->rewrite, nullptr)) return;
  focus_editor(window, cx.app());
  schedule_writing_feedback(cx);
  cx.notify();
}

void KeldoWriter::copy_suggestion(Cx& cx) {
  if (!panel_->rewrite) return;
  if (const rewrite::Suggested* finished = panel_->rewrite->suggestion.ready()) {
    cx.app().write_to_clipboard(ui::ClipboardItem::new_string(finished->text));
  }
}

void KeldoWriter::fix_finding(const analysis::Finding& finding, ui::Window& window, Cx& cx) {
  const std::string text = editor.read(cx.app()).text.to_string();
  auto built = edit_request::Request::for_finding(text, finding, person.model.local_model(), person.terms);
  if (!built) {
    pill.notice = Notice{std::move(built.error()), cx.app().now()};
    cx.notify();
    return;
  }
  begin_edit(std::move(built->first), built->second, window, cx);
}

void KeldoWriter::fix_writing_issue(const writing_feedback::Issue& issue, ui::Window& window, Cx& cx) {
  const std::string text = editor.read(cx.app()).text.to_string();
  // An issue found in an older text is never sent: its range may cover other words now. The snapshot moves on with
  // every change, so the issue must also still be one of the review's, which a change clears.
  if (!review || !review->snapshot || review->snapshot->text != text) return;
  const bool current = std::ranges::any_of(review->issues, [&](const writing_feedback::Issue& shown) {
    return shown.fingerprint == issue.fingerprint && shown.range == issue.range;
  });
  if (!current) return;
  auto built = edit_request::Request::for_writing_issue(text, issue.range.start, issue.range.end,
                                                        keldo_writer::category_label(issue.category), issue.reason,
                                                        person.model.local_model(), person.terms);
  if (!built) {
    pill.notice = Notice{std::move(built.error()), cx.app().now()};
    cx.notify();
    return;
  }
  begin_edit(std::move(built->first), built->second, window, cx);
}
