#pragma once
// The sentence pass: every rule that looks at one piece, in a fixed order that decides which rule wins a word,
// and the records the document rules read afterwards.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/analysis/phrases.h"
#include "src/analysis/result.h"
#include "src/analysis/sentences.h"
#include "src/analysis/surface.h"
#include "src/analysis/terms.h"
#include "src/analysis/word_facts.h"

namespace analysis {

struct HashtagRecord {
  ByteRange range;  // from the "#" to the end of the word
  ByteRange context;
};

struct AiWordRecord {
  std::string_view lemma;  // the entry of the AI-sounding word set that matched
  ByteRange range;
  ByteRange context;
};

struct OpeningRecord {
  std::string text;  // the opening word or words, lower case, joined by one space
  ByteRange range;
  ByteRange context;
  bool structural = false;  // a heading, table row, list item or a line that starts with an emoji
};

// The records of a document or a line, held as its findings are.
using HashtagRecords = keldo_memory::TwoEndedList<HashtagRecord>;
using AiWordRecords = keldo_memory::TwoEndedList<AiWordRecord>;
using OpeningRecords = keldo_memory::TwoEndedList<OpeningRecord>;

// The paragraph the pieces are being counted into.
struct Paragraph {
  std::optional<std::size_t> line;  // where its line starts
  std::size_t pieces = 0;
  std::size_t words = 0;
  bool judged = false;
};

// The steps of the sentence pass that add findings, in the order they run: a piece's findings are those of each
// step in turn, and within a step in the order of the text (but for the two stock contrasts, each in turn).
enum class Step : std::uint8_t {
  Readability,
  Terms,
  VagueLinks,
  Capitals,
  Contrast,
  Doubled,
  Punctuation,
  Emoji,
  Styled,
  Placeholders,
  Dictionary,
  Passive,
  Lexicon,
  SingleWords,
  Engagement,
  Paragraph,
};
constexpr std::size_t STEP_COUNT = static_cast<std::size_t>(Step::Paragraph) + 1;
// For each step, how many of the piece's findings the pass had added when the step ended.
using StepEnds = std::array<std::uint32_t, STEP_COUNT>;

// The words, lowercase words and marks of the piece being read: kept from piece to piece, so that each piece
// reuses the memory of the last.
struct PieceBuffers {
  std::vector<surface::Word> words;
  std::vector<std::string> lower;
  std::vector<std::uint8_t> taken;
  std::vector<std::uint8_t> covered;
  std::vector<std::uint8_t> meaningful;
  std::vector<const WordFacts*> facts;
  std::vector<std::pair<std::size_t, std::size_t>> passives;
  PhraseMatches phrases;
  std::vector<DictionaryMatch> dictionary_matches;
  // Of the piece read last: where each step's findings end, and whether a rule read words anywhere in the piece,
  // not only around what it found.
  StepEnds steps{};
  bool read_whole = false;
};

// What one analysis run carries from piece to piece.
struct Run {
  std::string_view source;
  std::string_view prose;
  std::span<const PreparedTerm> terms;
  LineStarts lines;
  Analysis result;
  HashtagRecords hashtags;
  AiWordRecords ai_words;
  OpeningRecords openings;
  Paragraph paragraph;
  WordFactsCache& word_facts;
  PieceBuffers buffers;

  Run(std::string_view source, std::string_view prose, std::span<const PreparedTerm> terms, WordFactsCache& word_facts)
      : source(source), prose(prose), terms(terms), lines(source), word_facts(word_facts) {}
};

// How much of a piece the pass is given: the whole piece, or a part of a long one, for which the rules of the
// whole sentence (its reading grade and counts, the engagement question, the paragraph check and the opening) do
// not run.
enum class Reading : std::uint8_t { Whole, Part };

// Runs every sentence rule over the piece `range` of the prose view; a piece without words is skipped.
void sentence_pass(Run& run, ByteRange range, Reading reading = Reading::Whole);

// Whether a line, given from its start, is a heading, table row, list item or starts with an emoji: its pieces
// then count into no paragraph and open no repeated run.
bool structural_line(std::string_view line);

// The letters, digits and underscores of a text, as the reading grade counts them.
std::uint64_t count_letters(std::string_view text);

// Judges how hard a piece of `letters` letters and `words` words is to read, with `context` as the finding's range
// and context, and counts it into the run's counters.
void judge_reading(Run& run, ByteRange context, std::uint64_t letters, std::size_t words);

// Runs the sentence pass over every piece of every sentence of the run's prose view, in order.
void sentence_passes(Run& run);

}  // namespace analysis
