#pragma once
// Fixes that remove a stretch of the document tidily or put a replacement in its place.

#include <string>
#include <string_view>

#include "src/analysis/result.h"

namespace analysis {

// A range of the document and the text that takes its place.
struct Edit {
  ByteRange range;
  std::string replacement;
  bool operator==(const Edit&) const = default;
};

// Removes text[start, end) with a neighbouring ", " or space so that no double space or stray comma is left; a
// removal that starts a clause hands its capital to the next word ("Basically, we won." → "We won.").
Edit removal(std::string_view text, std::size_t start, std::size_t end);

// The fix of a phrase of text[start, end) inside the sentence context_start..context_end: "omit" removes it (with
// the sentence's final punctuation when it is the whole sentence); any other replacement takes the capitals of the
// phrase it replaces.
Fix dictionary_fix(std::string_view text, std::size_t start, std::size_t end, std::size_t context_start,
                   std::size_t context_end, std::string_view replacement);

// `text` as a shared text, sharing the one made of the same text lately on this thread: a document repeats its
// phrases, and each finding on them would otherwise hold a copy of the same long label or explanation.
SharedText reused_text(std::string_view text);

// The label of a fix that puts `replacement` in place: Use “…”.
SharedText use_label(std::string_view replacement);

}  // namespace analysis
