#pragma once

// The word and whitespace runs around a character, read over plain characters: what a double click selects, before
// the rope is involved.

#include <cstddef>
#include <string_view>

#include "base/input/model/range.h"

namespace base::text_boundary {

// The run of same-class characters around the character `ch` that starts at byte `index`: a word run or a
// whitespace run grows over at most 128 characters each way; a line break or any other character stands alone.
// A word is "_" and the letters and digits of every script with the marks that combine with them (an accent, a
// vowel sign, a shadda) and the invisible format characters inside it (a zero-width non-joiner, a soft hyphen); an
// ideograph, punctuation and symbols stand alone, but for an apostrophe or a full stop between two letters ("don't",
// "U.S.A") and an apostrophe, a full stop or a comma between two digits ("3.14", "1,000"), which stay in the word.
// The range always holds whole grapheme clusters, so an emoji with its modifiers, a flag or a joined emoji
// sequence is selected whole.
// `before` holds the characters before `ch`, nearest first; `after` those after it, nearest first. The characters
// past the run's reach of 128 serve only to widen its ends to whole clusters.
input::ByteRange word_range_from_chars(std::size_t index, char32_t ch, std::u32string_view before,
                                       std::u32string_view after);

}  // namespace base::text_boundary
