#pragma once
// What the rules of one piece share while the sentence pass runs over it: the sentence view and the marks that
// decide which rule wins a word.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "src/analysis/result.h"
#include "src/analysis/surface.h"
#include "src/analysis/word_facts.h"

namespace analysis {

struct Piece {
  surface::Sentence sentence;            // refers to `words` and `lower` of the same piece
  ByteRange context;                     // the piece trimmed of white space: every finding's context
  std::vector<std::uint8_t> taken;       // claimed by a finding or a construct; later rules leave it alone
  std::vector<std::uint8_t> covered;     // judged by another rule; keeps the vague-phrase check off it
  std::vector<std::uint8_t> meaningful;  // used in a construction that carries meaning
  std::vector<const WordFacts*> facts;   // what the rules look up about each word
  std::vector<std::pair<std::size_t, std::size_t>> passives;  // ("be" word, participle) index pairs
  bool read_whole = false;  // a rule read words anywhere in the piece, not only around what it found

  std::size_t size() const { return sentence.words.size(); }
  const std::string& lower(std::size_t i) const { return sentence.lower[i]; }
  ByteRange range_of(std::size_t i) const { return sentence.range_of(i); }
  bool free(std::size_t i) const { return !(taken[i] & 1) && !meaningful[i]; }
  void take(std::size_t first, std::size_t last) {
    for (auto i = first; i <= last; ++i) taken[i] |= 1;
  }
};

}  // namespace analysis
