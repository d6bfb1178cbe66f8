#pragma once
// The application's own palette: the colours of everything drawn in the window, by role, in a light and a dark
// variant that follow the window's appearance.

#include <cstdint>

#include "ui/style/color.h"

namespace ui {
enum class WindowAppearance : std::uint8_t;
}
namespace base::input::highlighting {
struct InputEditorStyle;
}
namespace base::scrollbar {
struct ScrollbarStyle;
}

namespace theme {

// A plain value: copied freely; a new appearance produces a new palette that replaces the old copies.
struct Theme {
  ui::Hsla background;  // the window and the settings panel
  ui::Hsla surface;     // cards, panels and menus; text on accent buttons
  ui::Hsla text;
  ui::Hsla muted;      // secondary text and icons; struck-through text
  ui::Hsla faint;      // Markdown syntax markers, tertiary text
  ui::Hsla border;     // edges of cards, panels and rows; code backgrounds
  ui::Hsla raised;     // selectable rows
  ui::Hsla hover;      // translucent hover overlay of those rows
  ui::Hsla accent;     // caret, links, list markers, primary buttons
  ui::Hsla danger;     // error text, the underline of misspelt words
  ui::Hsla selection;  // the accent, translucent
  ui::Hsla mark_hard;
  ui::Hsla mark_very_hard;
  ui::Hsla mark_weakener;
  ui::Hsla mark_term;
  ui::Hsla mark_style;
  ui::Hsla mark_review;
  ui::Hsla mark_passive;
  ui::Hsla scrim;        // the backdrop behind an open panel
  ui::Hsla glass;        // titlebar buttons: fill
  ui::Hsla glass_hover;  // fill while hovered
  ui::Hsla glass_border;
  ui::Hsla glass_highlight;  // inset highlight one pixel down
  ui::Hsla glass_shadow;     // drop shadow

  // Light for the two light appearances, dark for every other value.
  static Theme for_appearance(ui::WindowAppearance appearance);

  // The colours a text input (the document editor and the panels' fields) takes from the palette: its text,
  // the muted second colour (placeholders), the selection and the caret.
  base::input::highlighting::InputEditorStyle input_style() const;

  bool operator==(const Theme&) const = default;
};

// The component library's scrollbar defaults under `appearance`: as they are in the light appearances, where its
// near-black thumb shows on the light panels; in the dark ones the thumb is drawn in the dark palette's text colour,
// since the near-black one would sink into the dark panels.
base::scrollbar::ScrollbarStyle scrollbar_style(ui::WindowAppearance appearance);

}  // namespace theme
