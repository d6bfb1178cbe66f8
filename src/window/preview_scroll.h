#pragma once
// How the keys scroll the preview, as they scroll a text one reads: a line with the arrows, a page (less one line,
// kept for context) with Page Up, Page Down and Space (Shift-Space back), the ends with Home and End.

#include <optional>

namespace ui {
struct Keystroke;
}

namespace window::preview {

// The preview's vertical offset after `key` (offsets are zero or negative, as the scroll handle keeps them), for
// a view `viewport` high over content that scrolls `max_offset` at most, with lines `line` high; none for a key
// that does not scroll.
std::optional<float> key_scroll(const ui::Keystroke& key, float offset, float viewport, float max_offset, float line);

}  // namespace window::preview
