// The root view's text-change pipeline: every change is analysed and marked at once (a big one away from the UI
// thread, the keys made meanwhile caught up with when it comes back), the spelling check follows a pause later,
// the spelling card follows the caret, and the ticker keeps the update pill's texts.

#include <malloc.h>

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <utility>

#include "base/input/movement/movement.h"
#include "base/input/state/state.h"
#include "src/spelling/spelling.h"
#include "src/text_change/text_change.h"
#include "src/text_change/text_change_marks.h"
#include "src/update/checker.h"
#include "src/window/document_marks.h"
#include "src/window/keldo_writer.h"
#include "ui/context.h"
#include "ui/window.h"

namespace window {
namespace {

constexpr std::size_t RETURN_MEMORY_BYTES = std::size_t{1} << 20;
constexpr auto RETURN_MEMORY_DELAY = std::chrono::seconds(1);

}  // namespace

void KeldoWriter::analyze(Cx& cx, const base::input::state::InputEvent::Change* change) {
  ui::App& app = cx.app();
  const Editor& state = editor.read(app);
  const keldo_text::TextEdit edit = marks_->follow(state.text, state.text_version, change);
  if (marks_->away()) {
    marks_->defer(edit, theme, app);
  } else if (edit.end - edit.start >= window::away_reading_bytes) {
    read_away(cx, marks_->send_away(edit, person.terms, theme));
  } else {
    marks_->analyze(edit, person.terms, theme, writing_mode, app);
  }
  marks_->spelling_suggestion.reset();
  check_spelling(cx);
  schedule_writing_feedback(cx);
  cx.notify();
  // A text that shrank by megabytes (all of it replaced by a word) leaves the memory of its model, marks and rows
  // free but held by the allocator, in every thread's arena; once the next frames let go of its layouts too, it
  // goes back to the system.
  if (edit.old_end - edit.start >= edit.end - edit.start + RETURN_MEMORY_BYTES) {
    memory_return_ = cx.spawn([](ui::WeakEntity<KeldoWriter>, ui::App& app) -> ui::Task<void> {
      co_await app.timer(RETURN_MEMORY_DELAY);
      malloc_trim(0);
    });
  }
}

void KeldoWriter::read_away(Cx& cx, std::shared_ptr<AwayReading> reading) {
  reading_ = cx.spawn(
      [reading = std::move(reading)](ui::WeakEntity<KeldoWriter> self, ui::App& app) mutable -> ui::Task<void> {
        while (reading) {
          const ReadingRunner& runner = app.default_global<ReadingRunner>();
          const bool model = reading->model;
          const auto& run = model ? runner.read_model : runner.run;
          std::function<void()> work = [reading] { reading->run(); };
          ui::Task<void> ran = run ? run(app, std::move(work)) : app.background_executor().spawn(std::move(work));
          co_await std::move(ran);
          reading.reset();
          (void)self.update(app, [&](KeldoWriter& view, Cx& cx) {
            reading = view.marks_->come_back(view.person.terms, view.theme, view.writing_mode, app);
            // The spelling check waited for the model.
            if (model && !view.marks_->model_away()) {
              view.check_spelling(cx);
              cx.notify();
            }
            if (reading) return;
            // A review that ended meanwhile was filtered against no findings.
            if (view.review) view.drop_covered_issues(app);
            cx.notify();
          });
        }
      });
}

void KeldoWriter::check_spelling(Cx& cx) {
  ui::App& app = cx.app();
  const Editor& state = editor.read(app);
  const std::uint64_t version = state.text_version;
  marks_->mend_spelling(state, theme, app);
  marks_->spelling_task = cx.spawn([version](ui::WeakEntity<KeldoWriter> self, ui::App& app) -> ui::Task<void> {
    // A pass that finds the marks kept may be stale follows with one of all of the text.
    for (bool again = true; again;) {
      again = false;
      co_await app.timer(text_change::SPELLING_DELAY);
      // The parts are made only once the writer pauses; a keystroke before then drops this task.
      std::optional<ui::Receiver<spelling::CheckResult>> answers;
      std::optional<window::DocumentMarks::SpellingPass> pass;
      const auto current = [&](KeldoWriter& view) {
        return view.editor.read(app).text_version == version && view.marks_->text_version == version;
      };
      const auto started = self.update(app, [&](KeldoWriter& view, Cx&) {
        if (!current(view)) return;
        std::vector<spelling::Part> parts;
        pass = view.marks_->begin_spelling(view.person.terms, parts);
        if (!pass) return;
        if (parts.empty()) {
          (void)view.marks_->end_spelling(*pass, {}, view.editor.read(app), app);
          return;
        }
        answers.emplace(
            app.default_global<text_change::SpellChecker>().check(app.foreground_executor(), std::move(parts)));
      });
      if (!started || !answers) co_return;
      std::optional<spelling::CheckResult> answer = co_await answers->next();
      if (!answer || !answer->has_value()) co_return;
      (void)self.update(app, [&](KeldoWriter& view, Cx& cx) {
        if (!current(view)) return;  // an answer for an older text
        again = view.marks_->end_spelling(*pass, std::move(**answer), view.editor.read(app), app);
        view.update_spelling_suggestion(cx);
        cx.notify();
      });
    }
  });
}

void KeldoWriter::update_spelling_suggestion(Cx& cx) {
  ui::App& app = cx.app();
  const Editor& state = editor.read(app);
  const auto& active = state.selections.active();
  if (active.start < active.end) {
    marks_->spelling_suggestion.reset();
    return;
  }
  const std::size_t at = caret(app);
  const auto& held = marks_->held_spelling_set(state);
  const auto [first, last] = text_change::spelling_marks_reaching(held, {at > 0 ? at - 1 : 0, at + 1});
  std::optional<text_change::TextDecoration> hit;
  for (std::size_t i = first; !hit && i < last; ++i) {
    if (const text_change::TextDecoration mark = held[i]; mark.range.start <= at && at <= mark.range.end) hit = mark;
  }
  // A mark that a change met since the last pass waits for the next one.
  if (!hit || !marks_->spelling_checked(hit->range)) {
    marks_->spelling_suggestion.reset();
    return;
  }
  const spelling::Misspelling range = hit->range;
  if (range.start > range.end || range.end > state.text.len() || !state.text.is_char_boundary(range.start) ||
      !state.text.is_char_boundary(range.end)) {
    marks_->spelling_suggestion.reset();
    return;
  }
  std::string word = state.text.slice(range.start, range.end);
  std::optional<window::SpellingSuggestion>& shown = marks_->spelling_suggestion;
  if (shown && shown->range == range && shown->word == word) return;
  shown = window::SpellingSuggestion{word, std::nullopt, range};
  // The guesses take the checker tens of milliseconds for some words: they are worked out off the UI thread, and
  // the card shows once they arrive, if it still shows this word; every edit drops the suggestion first.
  auto guesses = app.default_global<text_change::SpellChecker>().suggestions(app.foreground_executor(), word);
  marks_->spelling_guesses = cx.spawn([guesses = std::move(guesses), word = std::move(word), range](
                                          ui::WeakEntity<KeldoWriter> self, ui::App& app) mutable -> ui::Task<void> {
    std::optional<spelling::Guesses> arrived = co_await guesses.next();
    if (!arrived) co_return;
    (void)self.update(app, [&](KeldoWriter& view, Cx& cx) {
      std::optional<window::SpellingSuggestion>& now = view.marks_->spelling_suggestion;
      if (!now || now->range != range || now->word != word || now->suggestions) return;
      now->suggestions = std::move(*arrived);
      cx.notify();
    });
  });
}

void KeldoWriter::replace(keldo_text::ByteRange range, std::string text, ui::Window& window, Cx& cx) {
  editor.update(cx.app(), [&](Editor& state, Editor::Cx& ecx) {
    // The editor's replace takes the place of a composition in progress; a fix belongs on its own range, so the
    // composition ends first, as composed.
    state.end_composition();
    state.set_selected_range(range, ecx);
    state.replace(std::move(text), window, ecx);
    // The caret after the new text comes into view as the next frame lays that text out.
    base::input::state::scroll_to_with_padding(state, base::input::state::caret_position(state),
                                               base::input::state::ScrollDirection::Either, true, ecx);
  });
  focus_editor(window, cx.app());
}

void KeldoWriter::tick(const window::UpdateStatus& status, Cx& cx) {
  if (status.ready) {
    std::string text = window::ready_text(*status.ready);
    if (pill.update_ready != text) {
      pill.update_ready = std::move(text);
      cx.notify();
    }
  } else if (pill.update_ready) {
    pill.update_ready.reset();
    cx.notify();
  }
  const ui::Instant now = cx.app().now();
  if (pill.checking_updates && !status.checking) {
    pill.checking_updates = false;
    // A check that failed says so rather than passing for up to date.
    if (!pill.update_ready) {
      pill.notice = Notice{status.failure ? update::failure_text(*status.failure) : window::up_to_date_text(), now};
    }
    cx.notify();
  }
  if (pill.notice && now - pill.notice->set_at > window::NOTICE_LIFETIME) {
    pill.notice.reset();
    cx.notify();
  }
}

}  // namespace window
