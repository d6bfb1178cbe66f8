/*
 * Clamps a replacement to the lengths of both texts, then derives its three row/column points from
 * the clamped offsets.
 */
#include "base/input/model/replacement_input_edit.h"

#include <algorithm>

#include "base/input/model/rope_ext.h"

namespace base::input::mode {

rope_ext::InputEdit replacement_input_edit(const rope::Rope& old_text, const rope::Rope& new_text, ByteRange range,
                                           std::string_view inserted) {
  rope_ext::InputEdit edit;
  edit.start = std::min(range.start, old_text.len());
  // A reversed range collapses at its start: 8..5 gives old_end 8.
  edit.old_end = std::max(edit.start, std::min(range.end, old_text.len()));
  edit.new_end = std::min(new_text.len(), edit.start + inserted.size());
  edit.start_point = rope_ext::offset_to_point(old_text, edit.start);
  edit.old_end_point = rope_ext::offset_to_point(old_text, edit.old_end);
  // Looked up in the new text, because the inserted text may have added rows.
  edit.new_end_point = rope_ext::offset_to_point(new_text, edit.new_end);
  return edit;
}

}  // namespace base::input::mode
