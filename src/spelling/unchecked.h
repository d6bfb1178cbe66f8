#pragma once
// What of a document the spelling marks no longer answer for: the stretches changed since the spelling pass that
// made them, followed through every edit until the next pass (several keys, undo, pastes and replacements before a
// pause), or all of the text. A pass checks again only their lines: a line break ends every word, and the prose view
// keeps the text's line breaks, so a line is checked the same alone as within the text.

#include <cstddef>
#include <string_view>
#include <vector>

#include "lib/text/byte_range.h"
#include "lib/text/shared_ends.h"

namespace spelling {

class Unchecked {
 public:
  // The stretches kept apart at most: beyond them the two nearest are taken as one, so that an edit costs the same
  // however many places were edited before a pause.
  static constexpr std::size_t MOST_STRETCHES = 64;

  // The text changed by `edit` (of the text as it was into the text as it is): the stretches held move with it, and
  // its new bytes join them (a deletion leaves the place it took the bytes from).
  void edit(const keldo_text::TextEdit& edit);
  // A stretch of the text as it is.
  void add(keldo_text::ByteRange stretch);
  // All of the text, through any edit until `clear`.
  void all() { all_ = true; }
  // The marks answer for all of the text again.
  void clear();

  bool empty() const { return !all_ && stretches_.empty(); }
  bool holds_all() const { return all_; }
  // Whether `range` of the text as it is meets a stretch (touching counts).
  bool meets(keldo_text::ByteRange range) const;
  // The lines of `text` (the text as it is) that hold the stretches, in order, none touching another: each from the
  // start of a line to the end of one, past its line feed; those of all of the text are the text. A line that
  // holds no byte (after the text's last line feed) is not one.
  std::vector<keldo_text::ByteRange> lines(std::string_view text) const;

 private:
  bool all_ = true;                               // before the first pass, nothing is checked
  std::vector<keldo_text::ByteRange> stretches_;  // in order, none touching another; a deletion's is empty
};

}  // namespace spelling
