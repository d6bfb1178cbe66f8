// Leaving the program: quitting, closing the window and restarting to update, each behind the question that
// keeps the writer's text from being discarded unasked.

#include "base/input/state/state.h"
#include "src/window/keldo_writer.h"
#include "src/window/whats_new_source.h"
#include "ui/context.h"
#include "ui/window.h"

namespace window {

namespace {

// The step itself, once nothing is left to ask.
void leave_now(KeldoWriter::Leave how, ui::Window& window, KeldoWriter::Cx& cx) {
  switch (how) {
    case KeldoWriter::Leave::Quit:
      cx.app().quit();
      return;
    case KeldoWriter::Leave::CloseWindow:
      cx.app().close_window(window.id());
      return;
    case KeldoWriter::Leave::Restart:
      // When no update could be put in place, the application goes on and the panel stays.
      if (cx.app().default_global<window::NotesSource>().restart()) cx.app().quit();
      return;
  }
}

}  // namespace

void KeldoWriter::leave(Leave how, ui::Window& window, Cx& cx) {
  if (leave_question) return;
  if (editor.read(cx.app()).text.empty()) {
    leave_now(how, window, cx);
    return;
  }
  leave_question = LeaveQuestion{.how = how, .leave_focused = false, .focus_before = window.focused()};
  // The root's key context answers the keys while the question is open; no input behind it hears them.
  window.focus(focus_handle);
  cx.notify();
}

void KeldoWriter::answer_leave(bool leave, ui::Window& window, Cx& cx) {
  if (!leave_question) return;
  const LeaveQuestion question = std::move(*leave_question);
  leave_question.reset();
  cx.notify();
  if (leave) {
    leave_now(question.how, window, cx);
  } else if (question.focus_before) {
    window.focus(*question.focus_before);
  } else {
    focus_editor(window, cx.app());
  }
}

void KeldoWriter::switch_leave_button(Cx& cx) {
  if (!leave_question) return;
  leave_question->leave_focused = !leave_question->leave_focused;
  cx.notify();
}

}  // namespace window
