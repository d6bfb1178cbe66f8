#pragma once
// The sentence pass: every rule that looks at one piece, in a fixed order that decides which rule wins a word,
// and the records the document rules read afterwards.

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

// The paragraph the pieces are being counted into.
struct Paragraph {
  std::optional<std::size_t> line;  // where its line starts
  std::size_t pieces = 0;
  std::size_t words = 0;
  bool judged = false;
};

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
};

// What one analysis run carries from piece to piece.
struct Run {
  std::string_view source;
  std::string_view prose;
  std::span<const PreparedTerm> terms;
  LineStarts lines;
  Analysis result;
  std::vector<HashtagRecord> hashtags;
  std::vector<AiWordRecord> ai_words;
  std::vector<OpeningRecord> openings;
  Paragraph paragraph;
  WordFactsCache& word_facts;
  PieceBuffers buffers;

  Run(std::string_view source, std::string_view prose, std::span<const PreparedTerm> terms, WordFactsCache& word_facts)
      : source(source), prose(prose), terms(terms), lines(source), word_facts(word_facts) {}
};

// Runs every sentence rule over the piece `range` of the prose view; a piece without words is skipped.
void sentence_pass(Run& run, ByteRange range);

// Runs the sentence pass over every piece of every sentence of the run's prose view, in order.
void sentence_passes(Run& run);

}  // namespace analysis
