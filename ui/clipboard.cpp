/*
 * Concatenates an item's text entries in order without a separator, passing over its images.
 */
#include "ui/clipboard.h"

namespace ui {

std::optional<std::string> ClipboardItem::text() const {
  std::optional<std::string> text;
  for (const auto& entry : entries_) {
    if (const auto* s = std::get_if<std::string>(&entry)) text = text.value_or("") + *s;
  }
  return text;
}

}  // namespace ui
