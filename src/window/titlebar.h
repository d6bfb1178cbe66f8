#pragma once
// The titlebar: its round icon buttons with their tooltips, the title, and the state and handlers it is drawn from.

#include <functional>
#include <string>
#include <string_view>

#include "src/theme/theme.h"
#include "ui/context.h"
#include "ui/element/div.h"

namespace window {

// The tooltip of a titlebar button: its label, two spaces, its shortcut.
struct TitlebarTooltip {
  std::string text;
  theme::Theme theme;

  static std::string text_for(std::string_view label, std::string_view shortcut);
  ui::Div render(ui::Window& window, ui::Context<TitlebarTooltip>& cx) const;
};

// A 28 px glass circle around a 15 px icon, in the accent while `active`. A press on it goes no further, so it
// never starts a drag of the titlebar behind it.
ui::Div titlebar_button(std::string_view id, std::string_view icon, std::string_view label, std::string_view shortcut,
                        bool active, const theme::Theme& theme);

// What the titlebar shows: its chrome fades in while the pointer is over it; each button is lit while what it
// opens is open (the writing-mode button while the editing marks show).
struct TitlebarState {
  bool hovered = false;
  bool editing_menu_open = false;
  bool writing_mode = false;
  bool preview_open = false;
  // The keys of the buttons' actions as the platform writes shortcuts ("Ctrl+Shift+E"), for their tooltips.
  struct Shortcuts {
    std::string edit_text;
    std::string writing_mode;
    std::string preview;
  } shortcuts;
};

struct TitlebarHandlers {
  std::function<void(bool hovered, ui::Window&, ui::App&)> hover;
  ui::MouseListener<ui::MouseDownEvent> press;
  ui::MouseListener<ui::MouseMoveEvent> move;
  ui::MouseListener<ui::MouseUpEvent> release;
  std::function<void(ui::Window&, ui::App&)> edit_text;     // "edit-text"
  std::function<void(ui::Window&, ui::App&)> writing_mode;  // "writing-mode"
  std::function<void(ui::Window&, ui::App&)> preview;       // "preview-toggle"
};

// The element "titlebar": 40 px high, the title "Untitled" and the three buttons at its right.
ui::Div titlebar(const TitlebarState& state, const theme::Theme& theme, float zoom, TitlebarHandlers handlers);

}  // namespace window
