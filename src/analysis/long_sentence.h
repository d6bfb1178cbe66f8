#pragma once
// A long piece (a sentence of thousands of words without an end) read again in part after an edit inside it:
// only the words around the edit are read, the findings before them kept and those after them moved, and what
// the whole sentence decides (its reading grade and counts, its paragraph) worked out from counts kept per piece.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "lib/text/shared_ends.h"
#include "src/analysis/sentence_pass.h"

namespace analysis {

struct PieceRecord;

// How many words on each side of a cut must be quiet: more than any rule reads around a word (the longest phrase,
// the stock contrasts, a passive with its skipped words).
constexpr std::size_t CUT_REACH = 16;
// The fewest words between two cuts, and the fewest a piece needs to be read in part.
constexpr std::size_t CUT_SPACING = 64;
constexpr std::size_t LONG_PIECE_WORDS = 256;

// A place in a piece that no rule reads across: the word it stands before has `CUT_REACH` quiet words before it
// (lowercase ASCII letters that start no phrase, pattern or passive, between plain spaces and commas) and at least
// `CUT_REACH` words after it. What the rules find from it on does not depend on the words before those quiet
// ones, and what they find before it reads no further than the words after it.
struct PieceCut {
  std::size_t at = 0;         // the start of the word it stands before, from the piece's start
  std::size_t lead = 0;       // the start of the first quiet word before it
  std::size_t trail = 0;      // the end of the last word the rules before it may read after it
  std::uint64_t words = 0;    // of the piece, before the cut
  std::uint64_t letters = 0;  // of the piece, before the cut
};

// What a long piece's reading keeps to be read in part next time.
struct PieceIndex {
  StepEnds steps{};
  std::vector<PieceCut> cuts;
  // The starts of the words that open "not just X, it's Y", from the piece's start: its turn may come anywhere
  // after them, so no part before the last of them is read alone.
  std::vector<std::size_t> openers;
};

// The index of the piece `range` that `run` has just read whole (its words are still in the run's buffers); none
// for a piece of fewer than `LONG_PIECE_WORDS` words.
std::shared_ptr<const PieceIndex> index_piece(const Run& run, ByteRange range);

// What the last reading of a piece added to its line's lists; a reading in part moves the items it keeps out.
struct PieceItems {
  std::span<Finding> findings;
  std::span<HashtagRecord> hashtags;
  std::span<AiWordRecord> ai_words;
  std::span<OpeningRecord> openings;
};

// Reads the piece `range` of the run, which `edit` (within the piece, away from its ends) made of the piece
// `was` found `items` in, by reading only the words between the cuts around the edit; appends to the run what a
// whole reading would append (its record to `records`) and answers true. Answers false, with nothing changed,
// when the piece cannot be read in part: no cuts around the edit, a term list, brackets (a link's text may run
// anywhere in the piece), a stock contrast opened before the part's end, a rule that read the whole part, or a
// paragraph judged with this piece.
bool read_in_part(Run& run, ByteRange range, const PieceRecord& was, const PieceItems& items,
                  const keldo_text::TextEdit& edit, std::vector<PieceRecord>& records);

}  // namespace analysis
