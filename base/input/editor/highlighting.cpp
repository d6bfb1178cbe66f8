/*
 * Fills the unset colours of a copy of the style, so the original keeps its unset ones and can be
 * resolved again with another theme.
 */
#include "base/input/editor/highlighting.h"

namespace base::input::highlighting {

namespace {

void fill_unset(ui::Hsla& colour, ui::Hsla fallback) {
  if (colour.a == 0) colour = fallback;
}

}  // namespace

InputEditorStyle InputEditorStyle::resolved(const ThemeColors& theme) const {
  InputEditorStyle style = *this;
  fill_unset(style.foreground, theme.foreground);
  fill_unset(style.muted_foreground, theme.muted_foreground);
  fill_unset(style.muted_background, theme.muted_background);
  fill_unset(style.indent_guide, theme.indent_guide);
  fill_unset(style.selection, theme.selection.with_alpha(0.4f));
  // Must come after the foreground is filled: with both unset, an earlier copy would leave the
  // cursor at alpha 0.
  fill_unset(style.cursor, style.foreground);
  return style;
}

}  // namespace base::input::highlighting
