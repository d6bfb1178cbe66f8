#pragma once
// The check both Markdown-edit targets make: a reading redone in part after an edit equals a fresh reading of the
// new text, and the stretch it says it read again lies inside the old and the new text.

#include <cstddef>

#include "fuzz/check.h"
#include "src/document/syntax.h"

namespace fuzz {

inline void check_read_as_whole(const document::Document& part, const document::Document& whole,
                                const document::Reread& reread, std::size_t old_size, std::size_t new_size) {
  KELDO_FUZZ_CHECK(part.spans == whole.spans);
  KELDO_FUZZ_CHECK(part.prose == whole.prose);
  KELDO_FUZZ_CHECK(part.blocks == whole.blocks);
  KELDO_FUZZ_CHECK(part.definitions == whole.definitions);
  KELDO_FUZZ_CHECK(part.labels == whole.labels);
  KELDO_FUZZ_CHECK(part.lookups == whole.lookups);
  KELDO_FUZZ_CHECK(part.paragraph_lines == whole.paragraph_lines);
  KELDO_FUZZ_CHECK(reread.start <= reread.old_end && reread.old_end <= old_size);
  KELDO_FUZZ_CHECK(reread.start <= reread.end && reread.end <= new_size);
}

}  // namespace fuzz
