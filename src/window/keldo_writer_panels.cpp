// The root view's panels: opening and closing the settings panel, the first-run onboarding and the What's new
// panel, and what the root view does with each event of the settings view.

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "src/editing_view/editing_view.h"
#include "src/settings_view/settings_view.h"
#include "src/window/keldo_writer.h"
#include "src/window/whats_new_source.h"
#include "ui/context.h"
#include "ui/window.h"

namespace window {

namespace {

// Gives the settings view its default family: the preferred font when `fonts` holds one, otherwise
// SYSTEM_FONT, so the view gets a name either way.
base::SharedString default_family(const window::InstalledFonts& fonts) {
  return fonts.preferred.value_or(base::SharedString(settings_view::SYSTEM_FONT));
}

}  // namespace

void KeldoWriter::open_settings(settings_view::Section section, ui::Window& window, Cx& cx) {
  // A second request leaves the open panel as it is, even when it names another section.
  if (settings) return;
  attach_settings(settings_view::SettingsView::create(person, theme, default_family(fonts_), section, fonts_.families,
                                                      window, cx.app()),
                  window, cx);
}

void KeldoWriter::open_onboarding(ui::Window& window, Cx& cx) {
  attach_settings(settings_view::SettingsView::create_onboarding(person, theme, default_family(fonts_), fonts_.families,
                                                                 window, cx.app()),
                  window, cx);
}

void KeldoWriter::attach_settings(ui::Entity<settings_view::SettingsView> view, ui::Window& window, Cx& cx) {
  // Subscribed before the move below, which hands `view` over to the panel's state. The
  // subscription is kept beside the view, and close_settings drops both together.
  settings.events = cx.subscribe_in<settings_view::SettingsEvent>(
      view, window,
      [](KeldoWriter& root, ui::Entity<settings_view::SettingsView>&, const settings_view::SettingsEvent& event,
         ui::Window& window, Cx& cx) { root.on_settings_event(event, window, cx); });
  settings.view = std::move(view);
  cx.notify();
}

void KeldoWriter::close_settings(ui::Window& window, Cx& cx) {
  // While the onboarding flag is set, a close from the overlay or a Close event does nothing; only
  // SetupDone gets past this.
  if (settings.onboarding || !settings) return;
  settings.view.reset();
  settings.events = ui::Subscription();
  if (!editing_.read(cx.app()).rewrite && !preview) {
    focus_editor(window, cx.app());
  } else {
    // The open panel's key context takes the keys.
    window.focus(focus_handle);
  }
  cx.notify();
}

void KeldoWriter::on_settings_event(const settings_view::SettingsEvent& event, ui::Window& window, Cx& cx) {
  using Event = settings_view::SettingsEvent;
  if (const auto* changed = std::get_if<Event::Changed>(&event.value)) {
    if (changed->notice) pill.notice = Notice{*changed->notice, cx.app().now()};
    apply_person(changed->person, window, cx);
  } else if (const auto* done = std::get_if<Event::SetupDone>(&event.value)) {
    // Cleared before close_settings, which returns at once while the flag is set and would leave
    // the finished onboarding on screen.
    settings.onboarding = false;
    apply_person(done->person, window, cx);
    close_settings(window, cx);
  } else if (std::holds_alternative<Event::Close>(event.value)) {
    close_settings(window, cx);
  } else if (std::holds_alternative<Event::WhatsNew>(event.value)) {
    // The panel closes first because open_whats_new, finding no notes, falls back to
    // open_settings, which does nothing while a panel is open.
    close_settings(window, cx);
    open_whats_new(true, window, cx);
  } else if (std::holds_alternative<Event::Restart>(event.value)) {
    // The panel stays open here: leave may first ask about the text, and a cancelled or failed
    // restart returns the writer to it.
    leave(Leave::Restart, window, cx);
  }
}

// An explicit request shows the notes for what the source has ready, or the Updates section when
// there are none. An unasked opening shows spotlights alone and gives up silently without them.
void KeldoWriter::open_whats_new(bool explicit_request, ui::Window& window, Cx& cx) {
  window::NotesSource& source = cx.app().default_global<window::NotesSource>();
  std::vector<update::notes::Note> notes;
  if (explicit_request) {
    notes = source.notes(source.ready());
    if (notes.empty()) {
      open_settings(settings_view::Section::Updates, window, cx);
      return;
    }
  } else {
    notes = source.spotlights();
    if (notes.empty()) return;
  }
  // Collected before `notes` is moved into the panel. With notes A (spotlight) and B (not), the
  // source is told that A was presented and hears nothing of B.
  std::vector<std::string> spotlit;
  for (const update::notes::Note& note : notes) {
    if (note.spotlight) spotlit.push_back(note.version);
  }
  source.presented(spotlit);
  whats_new.notes = std::move(notes);
  // The panel's frame holds the keys: the root's "WhatsNew" context above it still takes Escape and Enter, and
  // Tab goes round the panel's buttons.
  whats_new.focus = cx.focus_handle();
  window.focus(*whats_new.focus);
  cx.notify();
}

void KeldoWriter::close_whats_new(ui::Window& window, Cx& cx) {
  // Without this check, a close with no panel open would pull the focus into the editor.
  if (!whats_new) return;
  whats_new.notes.reset();
  whats_new.focus.reset();
  focus_editor(window, cx.app());
  cx.notify();
}

}  // namespace window
