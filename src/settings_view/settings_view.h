#pragma once
// SettingsView: the settings panel and the first-run onboarding, one view in two modes. It edits its own copy of
// the writer's settings; every control saves at once through the settings file and tells the owner with a
// `SettingsEvent`. The owner (the root view) draws it inside its settings frame and decides what the events do.
//
// The view's code is split by concern: the shell and navigation (settings_view.cpp), the builders every section
// shares (row_builders.cpp), the Look section (look_section.cpp), the Writing checks section (writing_checks.cpp), the
// Editing model section with its model list and downloads (editing_model.cpp), the onboarding (onboarding.cpp) and
// the Updates section (updates_section.cpp). What each section keeps between frames is a small type of its own
// (panel_state.h); the view's steps and builders are its own, reached only through its controls.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/input/state/state.h"
#include "base/shared_string.h"
#include "src/settings/settings.h"
#include "src/settings_view/panel_state.h"
#include "src/theme/theme.h"
#include "ui/context.h"
#include "ui/element/div.h"
#include "ui/element/element.h"
#include "ui/entity.h"
#include "ui/focus.h"
#include "ui/layout/scroll_handle.h"
#include "ui/subscription.h"
#include "ui/window.h"

namespace models {
struct LocalModel;
}

namespace settings_view {

// The panel's sections, in navigation order.
enum class Section : std::uint8_t { Look = 0, WritingChecks = 1, EditingModel = 2, Updates = 3 };

// A length of `pixels` at the zoom in force: every length of the panel but its one-pixel borders follows the zoom.
ui::Length zoomed(float pixels);

// A stepper's two square buttons and the box of its value between them (× zoom).
inline constexpr float STEP_BUTTON = 28;
inline constexpr float STEP_VALUE = 54;

// The family name that stands for the system's interface font.
inline constexpr std::string_view SYSTEM_FONT = ".SystemUIFont";
// The text size the panel shows while the settings set none.
inline constexpr float DEFAULT_TEXT_SIZE = 19.0f;
// At most this many fonts are listed, so the list stays quick to build while the writer types a search.
inline constexpr std::size_t MAX_LISTED_FONTS = 200;

// What the view tells its owner.
struct SettingsEvent {
  // A setting was saved (or, when `notice` says so, could not be stored but is in force): the owner applies
  // `person`.
  struct Changed {
    settings::Person person;
    std::optional<std::string> notice;  // "Couldn't save settings: …"
  };
  // The onboarding was stored and is finished.
  struct SetupDone {
    settings::Person person;
  };
  struct Close {};     // Escape in the settings panel with no font list open
  struct WhatsNew {};  // the Updates section's "What's new"
  struct Restart {};   // the Updates section's "Restart to update"
  std::variant<Changed, SetupDone, Close, WhatsNew, Restart> value;
};

// A download's progress as its row shows it: whole percents ("42%") while bytes arrive, then "Checking …" while
// the digest of the complete file is checked.
std::string download_progress(std::uint64_t downloaded, std::uint64_t bytes);

// The families a font list shows for `query` (matched in lower case anywhere in the name): names beginning with
// "." left out, sorted by their lower-case form (stably), each name once, at most MAX_LISTED_FONTS.
std::vector<std::string> listed_fonts(const std::vector<std::string>& names, std::string_view query);

// The text of a font row's default entry: "Default (System)" for the system font, else "Default (<family>)".
std::string default_font_label(std::string_view family);

class SettingsView {
 public:
  using Cx = ui::Context<SettingsView>;
  using TextInput = base::input::state::TextInput;

  // The panel on `section`, showing and editing a copy of `person`. `default_font` is the document's default
  // family (SYSTEM_FONT when none is installed); `font_names` are the text system's families. The view takes the
  // keyboard focus, so Escape reaches it at once.
  SettingsView(settings::Person person, theme::Theme theme, base::SharedString default_font, Section section,
               std::vector<std::string> font_names, ui::Window& window, Cx& cx);

  // A new view entity: the settings panel, or the first-run onboarding (which starts on the editing model and,
  // unless the writer already chose one, with the catalogue model recommended for this machine).
  static ui::Entity<SettingsView> create(settings::Person person, theme::Theme theme, base::SharedString default_font,
                                         Section section, std::vector<std::string> font_names, ui::Window& window,
                                         ui::App& app);
  static ui::Entity<SettingsView> create_onboarding(settings::Person person, theme::Theme theme,
                                                    base::SharedString default_font,
                                                    std::vector<std::string> font_names, ui::Window& window,
                                                    ui::App& app);

  // The record and palette the owner now applies: the panel shows them, except that the onboarding keeps the model
  // it preselected until the writer chose one.
  void apply(settings::Person applied, const theme::Theme& palette, Cx& cx);

  ui::AnyElement render(ui::Window& window, Cx& cx);

  // ---- state, by section
  // The view's copy of the writer's settings and the palette it draws in.
  settings::Person person;
  theme::Theme theme;
  Section section = Section::Look;
  FontLists fonts;
  ZoomStepper zoom_stepper;
  // The Writing checks section's field for a new term.
  ui::Entity<TextInput> term_input;
  ui::FocusHandle focus_handle;
  // Where the section's body (in the onboarding, its model list) is scrolled to.
  ui::ScrollHandle scroll_handle;
  // Where the navigation is scrolled to, when a large zoom makes it taller or wider than the panel gives it.
  const ui::ScrollHandle& navigation_scroll() const { return nav_scroll_; }
  ModelChoice editing_model;
  Setup setup;
  UpdateCheck updates;

 private:
  // ---- behaviour
  // A new palette (the window's appearance changed): the panel and its fields are drawn in it.
  void set_theme(const theme::Theme& palette, Cx& cx);
  // Saves one change: applies `edit` to the settings file's record (in onboarding it also records that a setting
  // was chosen), keeps the result, unloads a catalogue model the change left, emits `Changed` and redraws.
  void change(settings::Edit edit, Cx& cx);
  // A click on a navigation entry.
  void select_section(Section section, ui::Window& window, Cx& cx);
  // Escape (`CloseSettings`): nothing during onboarding; closes an open font list; otherwise emits `Close`.
  void close_settings(ui::Window& window, Cx& cx);
  // A click on a font row's button: opens its list (closing the other) with an empty search, or closes it.
  void toggle_font_menu(std::uint8_t menu, ui::Window& window, Cx& cx);
  // An entry of the open font list: the family, or none for the default.
  void choose_font(std::uint8_t menu, std::optional<std::string> family, ui::Window& window, Cx& cx);
  // The zoom stepper (-1, +1) and "Reset" (0).
  void step_zoom(int step, Cx& cx);
  // A click at `pointer` on the zoom stepper's "−" (`step` -1) or "+" (+1) holds the stepper where the clicked
  // button stays under the pointer; a key that pressed the button leaves it in its row.
  void hold_zoom_stepper(int step, ui::Point pointer);
  // The text size stepper: the size shown (19 when none is set) moved by `step`.
  void step_text_size(float step, Cx& cx);
  // The automatic-checks switch, with its new state.
  void automatic_feedback_switch(bool on, Cx& cx);
  // "Add" and Enter in the term field: the field's text, white space collapsed, joins the term list and the field
  // empties; a text without a letter or digit changes nothing.
  void add_term(ui::Window& window, Cx& cx);
  // "Remove" on a term's row.
  void remove_term(std::string term, Cx& cx);
  // The end of the onboarding: stores the setup; emits `SetupDone`, or shows why it could not be stored.
  void finish_setup(Cx& cx);
  // The onboarding's main button: downloads the chosen catalogue model, or finishes the setup once the chosen
  // model can run.
  void setup_step(Cx& cx);

  // ---- the editing model and its downloads
  // Saves `model` as the editing model.
  void choose_model(settings::Model model, Cx& cx);
  // A click on the system model's row (`row` none) or on a catalogue row: closes the list and saves the choice;
  // in the settings panel a catalogue model not on disk starts downloading at once.
  void pick_model(const models::LocalModel* row, Cx& cx);
  // Starts downloading `row` from the model source's hub and redraws while it runs; in the onboarding it also
  // chooses the row.
  void start_download(const models::LocalModel& row, Cx& cx);
  // Redraws every 300 ms while any catalogue download runs; one loop at most.
  void watch_downloads(Cx& cx);

  // ---- updates
  // Redraws the Updates section every 300 ms while it is shown; one loop at most.
  void tick(Cx& cx);
  // "Check now": asks the updater for a check at once.
  void check_now(Cx& cx);

  // ---- drawing
  // The builders the sections share. Every length is scaled by the zoom in force, `settings::ZOOM`.
  ui::Div nav_item(Section section, std::string_view icon, std::string_view label, Cx& cx) const;
  ui::Div heading(std::string_view label) const;
  ui::Div row(std::string title, std::optional<std::string> description, ui::AnyElement control) const;
  ui::Div button(std::string_view id, std::string label) const;
  ui::Div small_button(std::string id, std::string label) const;
  // The box of a control that unfolds a list (a font row's, the editing model's), edged in the accent while open.
  ui::Div selector(std::string_view id, float width, bool open) const;
  // A button filled with the accent: the onboarding's main button and "Restart to update".
  ui::Div primary_button(std::string_view id, std::string label) const;
  // Two square step buttons ("<prefix>-minus", "<prefix>-plus") around the value text.
  ui::Div stepper(std::string_view prefix, std::string value, ui::MouseListener<ui::ClickEvent> minus,
                  ui::MouseListener<ui::ClickEvent> plus) const;

  // The sections' bodies.
  ui::Div look_section(ui::Window& window, Cx& cx);
  ui::Div writing_checks_section(ui::Window& window, Cx& cx);
  ui::Div font_row(bool interface, std::string label, ui::Window& window, Cx& cx);
  // The frame of a one-line field, with the focus ring while the field has the keyboard.
  ui::Div field_frame(const ui::Entity<TextInput>& field, ui::Window& window, Cx& cx) const;
  ui::Div editing_model_section(Cx& cx);
  // The system model's row and one row per catalogue model, recommended model first in the onboarding.
  ui::Div model_list(Cx& cx);
  // The control at the right end of a catalogue row: progress and "Cancel", "Delete", or "Download"/"Resume".
  ui::Div download_control(const models::LocalModel& row, Cx& cx);
  ui::Div onboarding_panel(Cx& cx);
  ui::Div updates_section(Cx& cx);
  // A status label in place of the "Check now" button.
  ui::Div check_control(std::string text, ui::Hsla color) const;

  // The navigation entries' own focus, one per section in navigation order.
  std::vector<ui::FocusHandle> nav_focus_;
  ui::ScrollHandle nav_scroll_;
  std::vector<ui::Subscription> subscriptions_;
};

}  // namespace settings_view
