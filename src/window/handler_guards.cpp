/*
 * Guards that decide whether a stored range may still be acted on.
 */
#include "src/window/handler_guards.h"

namespace window {

bool range_still_holds(const rope::Rope& text, analysis::ByteRange range, std::string_view word) {
  // The order check comes first, so the subtraction sees start ≤ end.
  if (range.start > range.end || range.end > text.len() || range.end - range.start != word.size()) return false;
  if (!text.is_char_boundary(range.start) || !text.is_char_boundary(range.end)) return false;
  return text.slice(range.start, range.end) == word;
}

}  // namespace window
