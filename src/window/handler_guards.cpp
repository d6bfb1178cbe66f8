#include "src/window/handler_guards.h"

#include "src/editing/edit_kind.h"

namespace keldo_writer {

bool range_still_holds(const rope::Rope& text, analysis::ByteRange range, std::string_view word) {
  if (range.start > range.end || range.end > text.len() || range.end - range.start != word.size()) return false;
  if (!text.is_char_boundary(range.start) || !text.is_char_boundary(range.end)) return false;
  return text.slice(range.start, range.end) == word;
}

bool yields_replacement(edit_request::EditKind kind) { return edit_request::traits(kind).replaces_source(); }

bool may_accept(edit_request::EditKind kind, const std::optional<std::string>& finished, std::string_view original) {
  return yields_replacement(kind) && finished && *finished != original;
}

}  // namespace keldo_writer
