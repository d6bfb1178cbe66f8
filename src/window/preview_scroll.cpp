/*
 * Turns one keystroke into a new scroll offset: modifiers are filtered first, then the key picks a
 * signed step or an end.
 */
#include "src/window/preview_scroll.h"

#include <algorithm>

#include "ui/keystroke.h"

namespace window::preview {

std::optional<float> key_scroll(const ui::Keystroke& key, float offset, float viewport, float max_offset, float line) {
  const ui::Modifiers m = key.modifiers;
  if (m.alt || m.control || m.function) return std::nullopt;
  const bool plain = !m.shift && !m.platform;
  // A viewport of 600 with lines of 30 pages by 570; one shorter than two lines still moves a
  // line.
  const float page = std::max(line, viewport - line);
  float by = 0;
  if (plain && key.key == "up") {
    by = line;
  } else if (plain && key.key == "down") {
    by = -line;
  } else if (plain && key.key == "pageup") {
    by = page;
  } else if (plain && key.key == "pagedown") {
    by = -page;
  } else if (!m.platform && key.key == "space") {
    by = m.shift ? page : -page;
  } else if (!m.shift && key.key == "home") {
    return 0.0f;
  } else if (!m.shift && key.key == "end") {
    return -max_offset;
  } else {
    return std::nullopt;
  }
  // From -20, "up" with lines of 30 gives 10, held to 0.
  return std::clamp(offset + by, -max_offset, 0.0f);
}

}  // namespace window::preview
