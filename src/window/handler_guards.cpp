#include "src/window/handler_guards.h"

namespace keldo_writer {

bool range_still_holds(const rope::Rope& text, analysis::ByteRange range, std::string_view word) {
  if (range.start > range.end || range.end > text.len() || range.end - range.start != word.size()) return false;
  if (!text.is_char_boundary(range.start) || !text.is_char_boundary(range.end)) return false;
  return text.slice(range.start, range.end) == word;
}

bool yields_replacement(std::uint8_t edit_kind) { return edit_kind < 19 || edit_kind == 21; }

bool may_accept(std::uint8_t edit_kind, const std::optional<std::string>& finished, std::string_view original) {
  return yields_replacement(edit_kind) && finished && *finished != original;
}

}  // namespace keldo_writer
