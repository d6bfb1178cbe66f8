#pragma once

// Word stops of the caret, by the word segments of Unicode Standard Annex 29: a stop is the end (or start) of the
// nearest segment that is not all whitespace, so every punctuation mark outside a word is a stop of its own while
// "foo.bar" is one word. Pure functions of the text; inline tokens and masking are the caller's business.

#include <cstddef>

#include "lib/rope/rope.h"

namespace base::input::movement {

// The end of the first segment after `offset` that is not all whitespace; the text length when there is none.
std::size_t next_word_end(const rope::Rope& text, std::size_t offset);
// The start of the last segment before `offset` that is not all whitespace; 0 when there is none.
std::size_t previous_word_start(const rope::Rope& text, std::size_t offset);

}  // namespace base::input::movement
