// The edit's steps: opening the menu and the panel, running an action, the panel's call and its follow-ups, and
// accepting a suggestion, which the owner then puts into the document.

#include "src/editing_view/editing_view.h"

#include <utility>

#include "base/input/state/state.h"
#include "src/editing/request.h"
#include "src/editing_view/actions.h"
#include "src/editing_view/panel_rules.h"
#include "src/rewrite/markdown_protection.h"
#include "ui/app.h"
#include "ui/clipboard.h"
#include "ui/element/div.h"

namespace editing_view {
namespace {

constexpr std::string_view MENU_PLACEHOLDER = "What would you like to change?";
constexpr std::string_view MENU_TEXT_CHANGED = "The text changed. Close this menu and select it again.";

using Instruction = base::input::state::InputBaseState<base::input::kind::TextareaMode>;

// The listener that runs `step` on the edit for action `A`, in the bubble phase as every action listener of an
// element.
template <class A, void (EditingView::*step)(EditingView::Cx&)>
std::pair<ui::ActionTypeId, ui::ActionListener> key_listener(ui::WeakEntity<EditingView> edit) {
  // Holds the edit weakly, so a listener left in the element tree does not keep it alive; the
  // result of the update is ignored for an edit that is gone.
  return {ui::action_type_id<A>(), [edit](const ui::Action&, ui::DispatchPhase phase, ui::Window&, ui::App& app) {
            if (phase != ui::DispatchPhase::Bubble) return;
            (void)edit.update(app, [](EditingView& view, EditingView::Cx& cx) { (view.*step)(cx); });
          }};
}

}  // namespace

ui::Entity<EditingView> EditingView::create(ui::App& app) {
  return app.new_entity<EditingView>([](Cx&) { return EditingView(); });
}

std::vector<std::pair<ui::ActionTypeId, ui::ActionListener>> EditingView::key_listeners(
    ui::WeakEntity<EditingView> edit) {
  return {key_listener<CloseEditing, &EditingView::close_editing>(edit),
          key_listener<CloseRewrite, &EditingView::close_rewrite>(edit),
          key_listener<UseSuggestion, &EditingView::use_suggestion>(edit)};
}

// Puts the menu in place of an open panel, without a Closed event for that panel. The menu keeps
// its own copy of the document's text, so the selection's offsets stay valid for it whatever the
// editor does meanwhile.
void EditingView::open_menu(Document document, ui::Window& window, Cx& cx) {
  rewrite = nullptr;
  ui::App& app = cx.app();
  auto input = Instruction::create(window, app);
  input.update(app,
               [](Instruction& field, Instruction::Cx&) { field.placeholder = base::SharedString(MENU_PLACEHOLDER); });
  // The edit and the menu start from the same version; run_action refuses as soon as the two
  // differ.
  document_version = document.version;
  // The initialisers follow the order of EditingMenu's fields, with the three scroll handles
  // before the version, so a new field there has to be matched here.
  menu = std::make_shared<EditingMenu>(EditingMenu{
      std::move(input), std::move(document.text), std::nullopt, document.selection, {}, {}, {}, document.version});
  cx.notify();
}

void EditingView::close_editing(Cx& cx) {
  // Takes the menu out and tests it in one step, so a second close emits no second Closed event.
  if (!std::exchange(menu, nullptr)) return;
  cx.emit(EditingEvent{EditingEvent::Closed{}});
  cx.notify();
}

// Turns the open menu into a suggestion panel. A refusal only sets the menu's error and leaves the
// menu open, with the instruction still in its field for another try.
void EditingView::run_action(editing::EditKind kind, Cx& cx) {
  if (!menu) return;
  ui::App& app = cx.app();
  EditingMenu& open = *menu;
  if (document_version != open.version) {
    open.error = std::string(MENU_TEXT_CHANGED);
    cx.notify();
    return;
  }
  // Kept in a local because for_action takes the prompt as a view, which needs the string to live
  // through the call.
  const std::string instruction = open.input.read(app).text.to_string();
  auto built = editing::Request::for_action(open.text, open.selection.start, open.selection.end, kind, instruction,
                                            setting.model, setting.terms);
  if (!built) {
    open.error = std::move(built.error());
    cx.notify();
    return;
  }
  // The menu must be gone before the panel shows, since render prefers the menu. `closed` keeps it
  // alive until its text and version are handed on, and `open` must not be used after that.
  std::shared_ptr<EditingMenu> closed = std::exchange(menu, nullptr);
  begin_edit(std::move(built->first), built->second, std::move(closed->text), closed->version, cx);
}

void EditingView::begin_edit(editing::Request request, editing::Source source, std::string document,
                             std::uint64_t version, Cx& cx) {
  // Replacing an open panel stops its call.
  rewrite = std::make_shared<Rewrite>(std::move(request), source, std::move(document), version);
  // Makes the versions equal, which accept_edit requires; a later change of document_version makes
  // it refuse.
  document_version = version;
  fetch_output(false, cx);
  cx.emit(EditingEvent{EditingEvent::Opened{}});
}

// Starts a call for the suggestion, or for an explanation of the finished suggestion, and ties the
// panel to it. An explanation without a finished suggestion returns before anything is stopped, so
// the running call goes on undisturbed.
void EditingView::fetch_output(bool explain, Cx& cx) {
  if (!rewrite) return;
  Rewrite& panel = *rewrite;
  std::optional<editing::Request> request;
  if (explain) {
    const rewrite::Suggested* finished = panel.suggestion.ready();
    if (!finished) return;
    request = panel.request.explanation(finished->text);
  } else {
    // A copy goes to the call, and the panel keeps its own request for retries, explanations and
    // the acceptance check.
    request = panel.request;
  }

  // The old call is stopped while its cancellation is still at hand. The new one brings the
  // identifier by which apply_progress drops late messages of the old call.
  stop(*panel.cancellation);
  panel.cancellation = std::make_shared<models::Cancellation>();
  const std::uint64_t id = panel.cancellation->id();
  if (explain) {
    // An explanation leaves the suggestion and its changes in place; a new suggestion clears them
    // and also the explanation, which was about the earlier text.
    panel.explanation = Suggestion{Suggestion::Streaming{}};
    panel.scroll.scroll_to_bottom();
  } else {
    panel.suggestion = Suggestion{Suggestion::Streaming{}};
    panel.changes = {};
    panel.explanation.reset();
    panel.scroll.scroll_to_top();
  }

  ui::App& app = cx.app();
  auto [sender, receiver] = ui::unbounded_channel<Progress>(app.foreground_executor());
  Clock now = [dispatcher = app.foreground_executor().dispatcher()] { return dispatcher->now(); };
  // The background work owns all it uses, as it may still be running when the panel is gone. Being
  // detached, it is not ended by dropping a task; the cancellation is what tells it to stop.
  app.background_executor()
      .spawn([request = std::move(*request),
              cancellation = std::shared_ptr<const models::Cancellation>(panel.cancellation),
              sender = std::move(sender), suggester = app.default_global<Suggester>(), now = std::move(now)]() mutable {
        run_suggestion(std::move(request), std::move(cancellation), std::move(sender), suggester, now);
      })
      .detach();
  panel.task =
      cx.spawn([receiver = std::move(receiver), id, explain](ui::WeakEntity<EditingView> self, ui::App& app) mutable {
        return receive_progress(std::move(self), app, std::move(receiver), id, explain);
      });
  cx.notify();
}

void EditingView::use_suggestion(Cx& cx) {
  if (!rewrite) return;
  const rewrite::Suggested* finished = rewrite->suggestion.ready();
  // Copied out of the panel, because accept_edit overwrites the suggestion when it refuses and
  // drops the whole panel when it succeeds.
  const std::optional<std::string> text = finished ? std::optional(finished->text) : std::nullopt;
  // The dereference below relies on may_accept turning down an absent text.
  if (!may_accept(rewrite->request.kind, text, rewrite->request.text)) return;
  accept_edit(*text, cx);
}

void EditingView::accept_edit(std::string text, Cx& cx) {
  if (!rewrite) return;
  auto refuse = [&](std::string sentence) {
    // The refusal takes the suggestion's place in the open panel, so it is drawn like a failed
    // call and retry_suggestion can start again from there.
    rewrite->suggestion = Suggestion{Suggestion::Failed{std::move(sentence)}};
    cx.notify();
  };
  // While the document is the one the request was built from, its text is the one kept with the panel.
  if (document_version != rewrite->version) return refuse(std::string(editing::TEXT_CHANGED));
  // A reference into the panel, not to be read once the panel is dropped below; the range is
  // copied out for the same reason.
  const std::string& current = rewrite->document;
  auto replacement = rewrite->source.replacement(current, std::move(text));
  if (!replacement) return refuse(std::move(replacement.error()));
  const keldo_text::ByteRange range = rewrite->source.range;
  // The edit is tried on a copy, so that preserve_markdown can compare the whole text before and
  // after: "the cat sat" with range 4..7 and "dog" gives "the dog sat". The real document is left
  // to whoever receives Accept.
  std::string updated = current;
  updated.replace(range.start, range.end - range.start, *replacement);
  if (auto refusal = rewrite::preserve_markdown(current, updated)) return refuse(std::move(*refusal));
  // Closed before the document changes, so a call still running (an explanation) stops first.
  rewrite = nullptr;
  cx.emit(EditingEvent{EditingEvent::Accept{std::move(*replacement), range}});
  cx.notify();
}

void EditingView::retry_suggestion(editing::Reprompt next, Cx& cx) {
  if (!rewrite || rewrite->suggestion.streaming()) return;
  // A finished text is handed to the request together with the new reprompt; after a failure there
  // is no text, so only the reprompt changes. Both must happen before fetch_output, which copies
  // the request and clears the suggestion.
  if (const rewrite::Suggested* finished = rewrite->suggestion.ready()) {
    rewrite->request.retry(finished->text, next);
  } else {
    rewrite->request.reprompt = next;
  }
  fetch_output(false, cx);
}

void EditingView::close_rewrite(Cx& cx) {
  // The panel taken out here is released at the end of the condition, so if nothing else holds it,
  // its call is stopped before Closed is emitted.
  if (!std::exchange(rewrite, nullptr)) return;
  cx.emit(EditingEvent{EditingEvent::Closed{}});
  cx.notify();
}

void EditingView::copy_suggestion(Cx& cx) {
  if (!rewrite) return;
  // Copies the suggestion's text as it stands, without the spaces an insertion point may add on
  // acceptance. While streaming or after a failure the clipboard stays untouched.
  if (const rewrite::Suggested* finished = rewrite->suggestion.ready()) {
    cx.app().write_to_clipboard(ui::ClipboardItem::new_string(finished->text));
  }
}

ui::AnyElement EditingView::render(ui::Window& window, Cx& cx) {
  if (menu) return editing_overlay(window, cx);
  if (rewrite) return rewrite_window(*rewrite, cx);
  return ui::AnyElement(ui::div());
}

}  // namespace editing_view
