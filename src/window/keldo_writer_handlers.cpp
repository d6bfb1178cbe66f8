// What the root view does for the application's actions and for clicks and pointer events on the elements it
// draws. Values kept from the frame a card was drawn in are checked against the current text before they touch
// the document: the writer may have typed since.

#include <utility>

#include "base/input/state/state.h"
#include "src/analysis/result.h"
#include "src/editing_view/editing_view.h"
#include "src/settings/settings.h"
#include "src/spelling/spelling.h"
#include "src/text_change/text_change.h"
#include "src/window/document_marks.h"
#include "src/window/finding_card.h"
#include "src/window/handler_guards.h"
#include "src/window/keldo_writer.h"
#include "src/window/preview_scroll.h"
#include "src/window/update_pill_text.h"
#include "src/window/whats_new_source.h"
#include "src/window/window_layout.h"
#include "ui/context.h"
#include "ui/input_events.h"
#include "ui/window.h"

namespace window {

void KeldoWriter::toggle_preview(ui::Window& window, Cx& cx) {
  ui::App& app = cx.app();
  const std::string text = editor.read(app).text.to_string();
  switch (preview::toggle(preview.document, editing_.read(app).rewrite != nullptr, text)) {
    case preview::Toggled::Unchanged:
      return;
    case preview::Toggled::Opened:
      // The view's own focus carries the key context in which Escape closes the preview.
      window.focus(focus_handle);
      break;
    case preview::Toggled::Closed:
      focus_editor(window, app);
      break;
  }
  cx.notify();
}

void KeldoWriter::close_preview(ui::Window& window, Cx& cx) {
  if (preview) toggle_preview(window, cx);
}

bool KeldoWriter::scroll_preview(const ui::Keystroke& key, ui::Window& window, Cx& cx) {
  if (!preview || !focus_handle.is_focused(window)) return false;
  ui::ScrollHandle& scroll = preview.scroll;
  const float line = window::document_metrics(person.font_size, settings::ZOOM).line_height;
  const auto y =
      preview::key_scroll(key, scroll.offset().y, scroll.bounds().size.height, scroll.max_offset().height, line);
  if (!y) return false;
  scroll.set_offset({scroll.offset().x, *y});
  cx.notify();
  return true;
}

void KeldoWriter::zoom(int step, ui::Window& window, Cx& cx) {
  settings::Changed changed = settings::change(settings::zoom_step(step));
  if (changed.notice) pill.notice = Notice{std::move(*changed.notice), cx.app().now()};
  apply_person(std::move(changed.person), window, cx);
}

void KeldoWriter::toggle_writing_mode(ui::Window&, Cx& cx) {
  writing_mode = !writing_mode;
  analyze(cx);
}

void KeldoWriter::check_for_updates(ui::Window&, Cx& cx) {
  window::NotesSource& updater = cx.app().default_global<window::NotesSource>();
  window::UpdateCheckOutcome check = window::check_for_updates(updater.running(), pill.update_ready.has_value(),
                                                               pill.checking_updates, pill.dismissed_update);
  if (check.ask_checker) updater.check_now();
  if (check.notice) pill.notice = Notice{std::move(*check.notice), cx.app().now()};
  cx.notify();
}

void KeldoWriter::replace_if_still_holds(keldo_text::ByteRange range, std::string_view expected,
                                         std::string replacement, ui::Window& window, Cx& cx) {
  if (!window::range_still_holds(editor.read(cx.app()).text, range, expected)) return;
  replace(range, std::move(replacement), window, cx);
}

void KeldoWriter::apply_fix(const window::ShownFix& shown, ui::Window& window, Cx& cx) {
  replace_if_still_holds(shown.fix.range, shown.drawn, std::string(shown.fix.replacement), window, cx);
}

void KeldoWriter::focus_card(ui::Window& window, Cx&) {
  // The card is drawn last, so it is the frontmost tab group; from the text the move lands on its first control.
  if (card_drawn_) window.focus_next();
}

bool KeldoWriter::return_to_text(ui::Window& window, Cx& cx) {
  const editing_view::EditingView& edit = editing_.read(cx.app());
  if (edit.menu || edit.rewrite || preview || whats_new || settings || leave_question) return false;
  if (editor.read(cx.app()).focus_handle.is_focused(window)) return false;
  focus_editor(window, cx.app());
  return true;
}

void KeldoWriter::replace_spelling(std::string_view word, spelling::Misspelling range, std::string guess,
                                   ui::Window& window, Cx& cx) {
  replace_if_still_holds(range, word, std::move(guess), window, cx);
}

void KeldoWriter::learn_spelling(std::string_view word, spelling::Misspelling range, ui::Window& window, Cx& cx) {
  ui::App& app = cx.app();
  if (!window::range_still_holds(editor.read(app).text, range, word)) return;
  app.default_global<text_change::SpellChecker>().learn(word);
  // Closes the card and clears the word's underlines at once; the check that follows no longer marks the word.
  marks_->learned_spelling(word, marks_->held_spelling_marks(editor.read(app)), app);
  analyze(cx);
  focus_editor(window, app);
}

void KeldoWriter::dismiss_update(std::string text, ui::Window&, Cx& cx) {
  pill.dismissed_update = std::move(text);
  cx.notify();
}

void KeldoWriter::show_update_notes(bool shows_updated, ui::Window& window, Cx& cx) {
  if (shows_updated) pill.updated = false;
  open_whats_new(true, window, cx);
}

void KeldoWriter::text_area_mouse_down(const ui::MouseDownEvent& event, ui::Window& window, Cx& cx) {
  if (event.button == ui::MouseButton::Left) focus_editor(window, cx.app());
}

}  // namespace window
