// The root view's side of a model-backed edit: opening the editing menu and the suggestion panel of the
// `editing_view::EditingView`, the requests of the cards' "Fix it for me", and what the root view does when the
// edit ends: an accepted suggestion replaces its range of the document as one undoable edit.

#include <algorithm>
#include <utility>

#include "base/input/state/state.h"
#include "src/analysis/result.h"
#include "src/editing/request.h"
#include "src/editing_view/editing_view.h"
#include "src/review/review.h"
#include "src/window/card_at_caret.h"
#include "src/window/document_marks.h"
#include "src/window/keldo_writer.h"
#include "ui/app.h"
#include "ui/context.h"
#include "ui/window.h"

namespace window {

void KeldoWriter::open_editing(ui::Window& window, Cx& cx) {
  if (settings || whats_new) return;
  ui::App& app = cx.app();
  // An open panel closes first, as if the writer had closed it.
  if (editing_.read(app).rewrite) {
    editing_.update(app, [](editing_view::EditingView& edit, editing_view::EditingView::Cx& ecx) {
      edit.rewrite = nullptr;
      ecx.notify();
    });
    focus_editor(window, app);
    schedule_writing_feedback(cx);
  }
  if (preview) toggle_preview(window, cx);
  const Editor& state = editor.read(app);
  const base::input::cursor::Selection& active = state.selections.active();
  editing_view::Document document{state.text.to_string(), {active.start, active.end}, state.text_version};
  editing_.update(app, [&](editing_view::EditingView& edit, editing_view::EditingView::Cx& ecx) {
    edit.setting = editing_setting();
    edit.open_menu(std::move(document), window, ecx);
  });
  // The view's own focus carries the key context in which Escape closes the menu.
  window.focus(focus_handle);
  cx.notify();
}

editing_view::Setting KeldoWriter::editing_setting() const {
  return {theme, font, person.model.local_model(), person.terms};
}

void KeldoWriter::begin_edit(editing::Request request, editing::Source source, std::string text, Cx& cx) {
  const std::uint64_t version = editor.read(cx.app()).text_version;
  editing_.update(cx.app(), [&](editing_view::EditingView& edit, editing_view::EditingView::Cx& ecx) {
    edit.setting = editing_setting();
    edit.begin_edit(std::move(request), source, std::move(text), version, ecx);
  });
}

void KeldoWriter::fix_finding(const analysis::Finding& finding, ui::Window&, Cx& cx) {
  std::string text = editor.read(cx.app()).text.to_string();
  auto built = editing::Request::for_finding(text, finding, person.model.local_model(), person.terms);
  if (!built) {
    pill.notice = Notice{std::move(built.error()), cx.app().now()};
    cx.notify();
    return;
  }
  begin_edit(std::move(built->first), built->second, std::move(text), cx);
}

void KeldoWriter::fix_writing_issue(const review::Issue& issue, ui::Window&, Cx& cx) {
  // An issue found in an older text is never sent: its range may cover other words now. The review observes every
  // change, so the issue must also still be one of the review's, which a change clears.
  const Editor& state = editor.read(cx.app());
  if (!review || !review->observed || marks_->text_version != state.text_version ||
      review->observed->text != marks_->content_version) {
    return;
  }
  std::string text = state.text.to_string();
  const bool current = std::ranges::any_of(review->issues, [&](const review::Issue& shown) {
    return shown.fingerprint == issue.fingerprint && shown.range == issue.range;
  });
  if (!current) return;
  auto built = editing::Request::for_writing_issue(text, issue.range.start, issue.range.end,
                                                   window::category_label(issue.category), issue.reason,
                                                   person.model.local_model(), person.terms);
  if (!built) {
    pill.notice = Notice{std::move(built.error()), cx.app().now()};
    cx.notify();
    return;
  }
  begin_edit(std::move(built->first), built->second, std::move(text), cx);
}

void KeldoWriter::on_editing_event(const editing_view::EditingEvent& event, ui::Window& window, Cx& cx) {
  using Event = editing_view::EditingEvent;
  if (const auto* accept = std::get_if<Event::Accept>(&event.value)) {
    replace(accept->range, accept->text, window, cx);
  } else if (std::holds_alternative<Event::Opened>(event.value)) {
    // The view's own focus carries the key context in which Escape closes the panel and Enter accepts.
    window.focus(focus_handle);
    // No check runs while a panel is open.
    schedule_writing_feedback(cx);
  } else {
    focus_editor(window, cx.app());
    schedule_writing_feedback(cx);
  }
  cx.notify();
}

}  // namespace window
