/*
 * Builds the root view, wires it to the editor, the editing view and the window, and applies
 * settings to all of them. A text change arrives as an editor event: its version goes to the
 * editing view first, then the text is analysed. The stored settings and a switch of the system
 * appearance both go through apply_person, which hands the new palette on and ends in a fresh
 * analysis. The constructor therefore creates the mark collections before it applies the loaded
 * settings, and puts off opening panels until the view exists.
 */
#include "src/window/keldo_writer.h"

#include <string_view>

#include "base/input/state/layout_mode_input.h"
#include "base/input/state/state.h"
#include "base/scrollbar/scrollbar_style.h"
#include "base/theme/theme.h"
#include "src/editing_view/editing_view.h"
#include "src/settings_view/settings_view.h"
#include "src/window/document_marks.h"
#include "src/window/whats_new_source.h"
#include "ui/context.h"
#include "ui/window.h"

namespace window {

namespace {

using base::input::state::InputEvent;

// The root text size at zoom 1.
constexpr float REM_AT_ZOOM_1 = 16.0f;

}  // namespace

KeldoWriter::KeldoWriter(KeldoWriter&&) noexcept = default;
KeldoWriter::~KeldoWriter() = default;

// The view is built as a temporary and handed to its entity, so no lasting callback captures
// `this`: each gets the view as a parameter or goes through a weak handle.
KeldoWriter::KeldoWriter(ui::Window& window, Cx& cx, std::vector<std::string> fonts)
    : editor(Editor::create(window, cx.app())),
      marks_(std::make_unique<window::DocumentMarks>()),
      editing_(editing_view::EditingView::create(cx.app())),
      focus_handle(cx.focus_handle()),
      fonts_(std::move(fonts)) {
  ui::App& app = cx.app();
  editor.update(app, [&](Editor& state, Editor::Cx& ecx) {
    using namespace base::input::decorations;
    // The gutter draws no line numbers.
    if (auto* layout = state.mode.code_editor()) layout->line_numbers = false;
    // The collections start empty; the analysis that ends apply_person below already needs them.
    marks_->sentence_marks = create_range_decorations_collection(state, {}, ecx);
    marks_->review_marks = create_range_decorations_collection(state, {}, ecx);
    marks_->word_marks = create_range_decorations_collection(state, {}, ecx);
    marks_->removal_marks = create_decorations_collection(state, {}, ecx);
    marks_->spelling_marks = create_decorations_collection(state, {}, ecx);
    marks_->syntax_marks = create_decorations_collection(state, {}, ecx);
  });

  subscriptions_.push_back(cx.subscribe_in<InputEvent>(
      editor, window, [](KeldoWriter& view, ui::Entity<Editor>&, const InputEvent& event, ui::Window&, Cx& cx) {
        const auto* change = std::get_if<InputEvent::Change>(&event.value);
        if (change == nullptr) return;
        // The edit refuses what was asked of an older text.
        const std::uint64_t version = view.editor.read(cx.app()).text_version;
        view.editing_.update(cx.app(), [&](editing_view::EditingView& edit, editing_view::EditingView::Cx&) {
          edit.document_changed(version);
        });
        view.analyze(cx, change);
      }));
  subscriptions_.push_back(cx.subscribe_in<editing_view::EditingEvent>(
      editing_, window,
      [](KeldoWriter& view, ui::Entity<editing_view::EditingView>&, const editing_view::EditingEvent& event,
         ui::Window& window, Cx& cx) { view.on_editing_event(event, window, cx); }));
  subscriptions_.push_back(cx.observe(editor, [](KeldoWriter& view, ui::Entity<Editor>&, Cx& cx) {
    view.update_spelling_suggestion(cx);
    // update_spelling_suggestion does not notify, so the redraw is requested here.
    cx.notify();
  }));
  // `view.person` is copied into the by-value parameter, so moving the record back into `person`
  // is no self-move.
  subscriptions_.push_back(window.observe_appearance([self = cx.weak_entity()](ui::Window& window, ui::App& app) {
    (void)self.update(app, [&](KeldoWriter& view, Cx& cx) { view.apply_person(view.person, window, cx); });
  }));

  // The desktop's close button asks first too, while there is text to lose.
  window.on_should_close([self = cx.weak_entity()](ui::Window& window, ui::App& app) {
    // Stays true when the view is already gone, because the update below then does not run.
    bool close = true;
    (void)self.update(app, [&](KeldoWriter& view, Cx& cx) {
      // An open question also holds the window, even over an empty text; with neither text nor
      // question the window closes at once.
      if (view.leave_question || !view.editor.read(app).text.empty()) {
        close = false;
        view.leave(Leave::CloseWindow, window, cx);
      }
    });
    return close;
  });

  focus_editor(window, app);

  theme = theme::Theme::for_appearance(window.appearance());
  ticker_ = cx.spawn([](ui::WeakEntity<KeldoWriter> self, ui::App& app) -> ui::Task<void> {
    for (;;) {
      co_await app.timer(window::TICK);
      const window::NotesSource& updater = app.default_global<window::NotesSource>();
      // The global is fetched again after each wait, so no reference to it is held across the
      // suspension.
      const window::UpdateStatus status{
          .ready = updater.ready(), .checking = updater.checking(), .failure = updater.failure()};
      // The update fails once the view is gone, which ends the loop.
      if (!self.update(app, [&](KeldoWriter& view, Cx& cx) { view.tick(status, cx); })) co_return;
    }
  });

  settings::Loaded loaded = settings::load_at_start();
  if (loaded.notice) pill.notice = Notice{std::move(*loaded.notice), app.now()};
  // Read before apply_person below takes the record by move.
  settings.onboarding = !loaded.person.onboarding_complete;
  apply_person(std::move(loaded.person), window, cx);

  // What opens first, once the view stands in its window: the onboarding on a first run, else the spotlight notes
  // of a new version the writer has not seen; otherwise the pill says when the version changed.
  window::NotesSource& notes = app.default_global<window::NotesSource>();
  // Read before started() and reused below, so both rest on the same answer.
  const bool first = notes.first_install();
  notes.started(first);
  // Wraps an opener for cx.defer. It keeps the window's handle, not the reference, and looks the
  // window up when it runs; if the window has closed by then, nothing opens.
  auto in_window = [window = window.handle()](auto open) {
    return [window, open](KeldoWriter& view, Cx& cx) {
      if (ui::Window* w = cx.app().window(window.id())) open(view, *w, cx);
    };
  };
  if (settings.onboarding) {
    cx.defer(in_window([](KeldoWriter& view, ui::Window& w, Cx& cx) { view.open_onboarding(w, cx); }));
  } else if (!first && !notes.spotlights().empty()) {
    // A first install whose onboarding is already complete skips this branch and reaches the pill.
    cx.defer(in_window([](KeldoWriter& view, ui::Window& w, Cx& cx) { view.open_whats_new(false, w, cx); }));
  } else {
    pill.updated = notes.changed();
  }
}

ui::Entity<KeldoWriter> KeldoWriter::create(ui::Window& window, ui::App& app, std::vector<std::string> fonts) {
  return app.new_entity<KeldoWriter>([&](Cx& cx) { return KeldoWriter(window, cx, std::move(fonts)); });
}

void KeldoWriter::apply_person(settings::Person record, ui::Window& window, Cx& cx) {
  settings::ZOOM = record.zoom;
  // At zoom 1.25 the root text size is 16 × 1.25 = 20.
  window.set_rem_size(REM_AT_ZOOM_1 * record.zoom);
  // A recorded family that is not installed falls back to the preferred one, while the record
  // keeps its name. `font` stays empty when no preferred family is installed either.
  font = record.font ? fonts_.find(*record.font) : std::nullopt;
  if (!font) font = fonts_.preferred;
  const theme::Theme palette = theme::Theme::for_appearance(window.appearance());
  // The move comes after the last use of `record`; from here on `person` is the record, and the
  // settings panel is given that.
  person = std::move(record);
  if (settings.view) {
    settings.view->update(cx.app(), [&](settings_view::SettingsView& view, settings_view::SettingsView::Cx& vcx) {
      view.apply(person, palette, vcx);
    });
  }
  theme = palette;
  // Every scrollbar of the window (the editor's, the panels') draws its thumb to show on the palette's panels.
  base::theme::Theme::global_mut(cx.app()).scrollbar_style = theme::scrollbar_style(window.appearance());
  // The notify also reaches the root view's own observer of the editor.
  editor.update(cx.app(), [&](Editor& state, Editor::Cx& ecx) {
    base::input::state::set_editor_style(state, palette.input_style());
    ecx.notify();
  });
  analyze(cx);
}

std::size_t KeldoWriter::caret(ui::App& app) const {
  const Editor& state = editor.read(app);
  // During a composition the selection is not consulted: one over bytes 4 to 7 puts the caret at
  // 7.
  if (state.marked_range) return state.marked_range->end;
  return state.selections.active().head();
}

void KeldoWriter::focus_editor(ui::Window& window, ui::App& app) const {
  const Editor& state = editor.read(app);
  window.focus(state.focus_handle);
  state.blink_cursor.update(app, [](base::input::blink_cursor::BlinkCursor& blink,
                                    base::input::blink_cursor::BlinkCursor::Cx& cx) { blink.start(cx); });
}

}  // namespace window
