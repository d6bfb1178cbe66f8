#pragma once
// KeldoWriter: the root view of the one main window. It owns the document editor and the marks laid over it
// (DocumentMarks), analyses the text after every change, keeps the applied settings and the palette, and holds the
// state of every panel and card the window shows, each panel's in one small type beside the panel's code.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/input/state/state_event.h"
#include "base/input/state/state_mode.h"
#include "base/shared_string.h"
#include "lib/digest/sha256.h"
#include "lib/text/byte_range.h"
#include "src/feedback_view/running_review.h"
#include "src/settings/settings.h"
#include "src/settings_view/settings_panel.h"
#include "src/theme/theme.h"
#include "src/window/card_place.h"
#include "src/window/installed_fonts.h"
#include "src/window/preview_pane.h"
#include "src/window/titlebar_pointer.h"
#include "src/window/update_pill_text.h"
#include "src/window/whats_new_panel.h"
#include "ui/entity.h"
#include "ui/focus.h"
#include "ui/subscription.h"
#include "ui/task.h"

// Types the root view only names; the files that use them include their headers.
namespace base::input::state {
template <kind::InputModeKind M>
class InputBaseState;
using Editor = InputBaseState<kind::EditorMode>;
}  // namespace base::input::state
namespace analysis {
struct Finding;
struct Counters;
}  // namespace analysis
namespace spelling {
using Misspelling = ::keldo_text::ByteRange;
}
namespace ui {
class AnyElement;
struct Keystroke;
struct MouseDownEvent;
}  // namespace ui

// The panels and background services whose state the root view holds once they exist; until then their fields
// stay empty: nothing open, nothing running.
namespace settings_view {
struct SettingsEvent;
enum class Section : std::uint8_t;
}  // namespace settings_view
namespace review {
struct Review;
struct Issue;
}  // namespace review
namespace editing_view {
class EditingView;
struct EditingEvent;
struct Setting;
}  // namespace editing_view
namespace editing {
struct Request;
struct Source;
}  // namespace editing

namespace window {

struct AwayReading;
struct DocumentMarks;
struct ShownFix;

class KeldoWriter {
 public:
  using Editor = base::input::state::Editor;
  using Cx = ui::Context<KeldoWriter>;

  // Out of line, where the marks' type is complete.
  KeldoWriter(KeldoWriter&&) noexcept;
  ~KeldoWriter();

  // Builds the root view inside its entity's creation. `installed_fonts` are the text system's family names.
  KeldoWriter(ui::Window& window, Cx& cx, std::vector<std::string> installed_fonts);
  // A new root view entity for `window`.
  static ui::Entity<KeldoWriter> create(ui::Window& window, ui::App& app, std::vector<std::string> installed_fonts);

  // The marks laid over the document: decorations, the analysis with its findings and counts, the misspellings.
  const DocumentMarks& marks() const { return *marks_; }
  // The model-backed edit, the editing menu and the suggestion panel: a view of its own.
  const ui::Entity<editing_view::EditingView>& editing() const { return editing_; }

  // Applies a settings record to the view and the editor, then analyses the text again.
  void apply_person(settings::Person person, ui::Window& window, Cx& cx);
  // Gives the editor the keyboard focus.
  void focus_editor(ui::Window& window, ui::App& app) const;

  // ---- leaving (keldo_writer_leave.cpp). The text is never stored, so quitting, closing the window and
  // restarting to update would lose it: while the editor holds text, each asks first.
  enum class Leave : std::uint8_t { Quit, CloseWindow, Restart };
  struct LeaveQuestion {
    Leave how = Leave::Quit;
    bool leave_focused = false;  // the focused button: the leaving one, else "Cancel" (where the question opens)
    std::optional<ui::FocusHandle> focus_before;
  };

  // ---- the handlers others reach directly: the benchmarks, and tests that act with values a card drew earlier.
  // Each runs inside an update of the view and redraws it, itself or through what it calls; the other actions
  // and clicks reach the view only through the window's dispatch.

  // TogglePreview and "preview-toggle": opens the preview on the current text and gives the view the focus, or
  // closes it and focuses the editor; nothing at all while the suggestion panel is open.
  void toggle_preview(ui::Window& window, Cx& cx);
  // OpenSettings: the settings panel on `section`; an open panel keeps its own section.
  void open_settings(settings_view::Section section, ui::Window& window, Cx& cx);
  // "apply-fix" and ("alternative", i): the fix as one undoable edit, while its range still holds what the
  // card showed; otherwise nothing.
  void apply_fix(const ShownFix& shown, ui::Window& window, Cx& cx);
  // ("spelling-replacement", i): `guess` in place of the misspelt `word` at `range`, while it is still there.
  void replace_spelling(std::string_view word, spelling::Misspelling range, std::string guess, ui::Window& window,
                        Cx& cx);
  // "learn-spelling": the spell checker accepts `word` from now on (while it is still at `range`), the text is
  // analysed again and the editor takes the focus.
  void learn_spelling(std::string_view word, spelling::Misspelling range, ui::Window& window, Cx& cx);
  // "Ignore" on a review issue's card: hidden now and in later checks.
  void ignore_review_issue(const digest::Sha256& fingerprint, Cx& cx);
  // A press in the text area gives the editor the focus; the editor handles the press itself as well.
  void text_area_mouse_down(const ui::MouseDownEvent& event, ui::Window& window, Cx& cx);

  // ---- model-backed edits: their entry points (keldo_writer_editing.cpp). The edit itself, the editing menu and
  // the suggestion panel with its model call, is the `editing_view::EditingView` beside the root view.

  // OpenEditing and "edit-text": the menu on the current text and selection (the panel and the preview close
  // first); nothing while the settings or the What's new panel is open.
  void open_editing(ui::Window& window, Cx& cx);
  // "✦ Fix it for me" on the finding card: the model's rewrite of the finding's sentence, or the notice why not.
  void fix_finding(const analysis::Finding& finding, ui::Window& window, Cx& cx);
  // "✦ Fix it for me" on a review issue's card: the model's fix of the issue, only while the review's issues belong
  // to the current text; or the notice why not.
  void fix_writing_issue(const review::Issue& issue, ui::Window& window, Cx& cx);

  ui::AnyElement render(ui::Window& window, Cx& cx);
  // Whether the last frame drew a card at the caret.
  bool card_drawn() const { return card_drawn_; }
  // How many subscriptions the view keeps for its whole life (a panel's own end with the panel).
  std::size_t subscription_count() const { return subscriptions_.size(); }

  // ---- owned resources, released in this order
  ui::Entity<Editor> editor;

 private:
  std::unique_ptr<DocumentMarks> marks_;

 public:
  std::shared_ptr<review::Review> review;

 private:
  feedback_view::RunningReview running_review_;

 public:
  // The applied settings record, the document font it chose and the palette of the window's appearance.
  settings::Person person;
  std::optional<base::SharedString> font;
  theme::Theme theme;
  settings_view::SettingsPanel settings;
  preview::Pane preview;

 private:
  // The model-backed edit; the root view follows its events (on_editing_event) and tells it each `text_version`.
  ui::Entity<editing_view::EditingView> editing_;

 public:
  WhatsNewPanel whats_new;
  PillState pill;
  std::optional<LeaveQuestion> leave_question;
  ui::FocusHandle focus_handle;
  TitlebarPointer titlebar;
  bool writing_mode = false;

 private:
  // ---- what only the root view's own files call: its steps, handlers and the pieces of its frame
  // Analyses the text, changed by `change` (when the editor told what it changed), replaces the decoration sets and
  // schedules the spelling check.
  void analyze(Cx& cx, const base::input::state::InputEvent::Change* change = nullptr);
  // Replaces `range` of the document with `text` as one undoable edit, brings the caret after it into view and
  // focuses the editor.
  void replace(keldo_text::ByteRange range, std::string text, ui::Window& window, Cx& cx);
  // The ticker's step: the update status texts and the notice's expiry.
  void tick(const UpdateStatus& status, Cx& cx);
  // Replaces `range` with `replacement` while the document still holds `expected` there; otherwise nothing.
  void replace_if_still_holds(keldo_text::ByteRange range, std::string_view expected, std::string replacement,
                              ui::Window& window, Cx& cx);
  // The caret as the root view takes it: the end of a composition, else the active selection's head.
  std::size_t caret(ui::App& app) const;

  // Quit, the window's close and "Restart to update": the question while the editor holds text, else the step
  // itself. Asked again while the question is open, it keeps the question.
  void leave(Leave how, ui::Window& window, Cx& cx);

  // One mark per review issue, while the issues belong to the current text and writing mode is off.
  void rebuild_review_marks(ui::App& app);
  // Drops the review's issues that the findings cover, and marks those left.
  void drop_covered_issues(ui::App& app);

  // ClosePreview: closes an open preview; never opens one.
  void close_preview(ui::Window& window, Cx& cx);
  // A key while the open preview has the keyboard: scrolls it by a line, a page or to an end; false for a key that
  // does not scroll it.
  bool scroll_preview(const ui::Keystroke& key, ui::Window& window, Cx& cx);
  // ZoomIn (+1), ZoomOut (-1) and ZoomReset (0): stores the stepped zoom and applies the record; a failed save
  // becomes the notice.
  void zoom(int step, ui::Window& window, Cx& cx);
  // ToggleWritingMode and "writing-mode": hides or shows the finding marks.
  void toggle_writing_mode(ui::Window& window, Cx& cx);
  // CheckForUpdates: shows a dismissed pill again and says why no check runs in a build without the updater.
  void check_for_updates(ui::Window& window, Cx& cx);
  // "update-dismiss": hides the pill while it shows `text`.
  void dismiss_update(std::string text, ui::Window& window, Cx& cx);
  // "update-notes": the "Updated to" pill goes away once its notes are asked for (a waiting update's stays), and
  // the notes open.
  void show_update_notes(bool shows_updated, ui::Window& window, Cx& cx);

  // Closes the settings panel, never a pending onboarding; the focus goes back to the document, or to the view
  // while the suggestion panel or the preview is open.
  void close_settings(ui::Window& window, Cx& cx);
  // WhatsNew (`explicit_request`) and the start-up's spotlight notes: the notes the writer has not seen (on
  // request, the Updates section when there are none), recorded as presented and shown.
  void open_whats_new(bool explicit_request, ui::Window& window, Cx& cx);

  // The pieces of the frame the render places: the spelling card for the misspelt word at the caret and the
  // finding card for `finding` (each none when the editor cannot place it yet).
  std::optional<ui::AnyElement> spelling_card(Cx& cx);
  std::optional<ui::AnyElement> suggestion(analysis::Finding finding, Cx& cx);

  // Starts the spelling check of the text 300 ms from now, dropping the one scheduled before.
  void check_spelling(Cx& cx);
  // Runs `reading` away from the UI thread, and each that its coming back sends on; then the marks settle.
  void read_away(Cx& cx, std::shared_ptr<AwayReading> reading);
  // The spelling card for the misspelt word at the caret; does not notify.
  void update_spelling_suggestion(Cx& cx);

  // The question's answer: leave as asked, or keep writing with the focus back where it was.
  void answer_leave(bool leave, ui::Window& window, Cx& cx);
  // Tab, Shift+Tab and the arrows: the other button takes the focus.
  void switch_leave_button(Cx& cx);

  // Hands the review the current text (as the marks follow it) and settings; a change cancels the running check
  // and makes the next due. Ends every analysis.
  void schedule_writing_feedback(Cx& cx);

  // FocusCard (Alt+Enter): the keyboard moves from the text to the first control of the card at the caret.
  void focus_card(ui::Window& window, Cx& cx);
  // Escape with nothing open while the keyboard is elsewhere (in a card): back to the text. False when it did
  // nothing, so that the key goes on.
  bool return_to_text(ui::Window& window, Cx& cx);

  // The first-run onboarding, in place of any open settings panel.
  void open_onboarding(ui::Window& window, Cx& cx);
  // Installs a new settings view as the open panel and follows its events.
  void attach_settings(ui::Entity<settings_view::SettingsView> view, ui::Window& window, Cx& cx);

  // What the root view does for each event of the settings view.
  void on_settings_event(const settings_view::SettingsEvent& event, ui::Window& window, Cx& cx);

  // CloseWhatsNew, "whats-new-close" and "whats-new-done": the document takes the focus again.
  void close_whats_new(ui::Window& window, Cx& cx);

  // The update pill; none when it has nothing to say. `notice` tells whether it shows the transient notice.
  std::optional<ui::AnyElement> update_pill(bool& notice, Cx& cx);

  // ---- the model-backed edit's side in the root view
  // The suggestion panel for `request`, built from the current `text`.
  void begin_edit(editing::Request request, editing::Source source, std::string text, Cx& cx);
  // What the root view does for each event of the edit.
  void on_editing_event(const editing_view::EditingEvent& event, ui::Window& window, Cx& cx);
  // The palette, the document font, the model and the terms the edit draws and asks with.
  editing_view::Setting editing_setting() const;

  // The pieces of the frame (keldo_writer_render.cpp) and the review's running check (review_schedule.cpp),
  // which read the state above.
  struct Frame;
  struct ReviewRun;

  // ---- what only the root view's own files read
  InstalledFonts fonts_;
  ui::Task<void> ticker_;
  // Hands the memory a text that shrank by megabytes left free back to the system, a moment after the change.
  std::optional<ui::Task<void>> memory_return_;
  // The reading of a big change away from the UI thread.
  std::optional<ui::Task<void>> reading_;
  std::vector<ui::Subscription> subscriptions_;
  // The last render drew a card at the caret.
  bool card_drawn_ = false;
  // The scroll of the card at the caret, where the window is too short for all of it.
  CardScroll card_scroll_;
};

}  // namespace window
