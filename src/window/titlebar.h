#pragma once
// The small widgets the window's parts share: the round icon button of the titlebar with its tooltip, the text
// button of cards and panels, and the progress spinner. They only build elements: the caller gives the id and
// attaches the click listener.

#include <functional>
#include <string>
#include <string_view>

#include "src/theme/theme.h"
#include "ui/context.h"
#include "ui/element/div.h"
#include "ui/element/element_id.h"

namespace keldo_writer {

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

// A text button: primary on the accent, secondary outlined. A disabled one only looks so: it still reports clicks.
ui::Div button(ui::ElementId id, std::string label, bool primary, bool enabled, const theme::Theme& theme);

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

// The rotating progress icon, `size`·zoom px square, one turn every 900 ms.
ui::AnyElement spinner(std::string_view id, float size, const theme::Theme& theme, float zoom);

}  // namespace keldo_writer
