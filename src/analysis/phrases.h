#pragma once
// Phrase matching inside one piece: the lexicon's phrases and built-in patterns, the dictionary's phrases (also
// when their first or last word is inflected), and the fixes they offer.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/analysis/result.h"
#include "src/analysis/rule_state.h"
#include "src/analysis/words/dictionary.h"
#include "src/analysis/words/inflect.h"

namespace analysis {

// A lexicon phrase or built-in pattern that starts at a word.
struct PhraseMatch {
  std::size_t last = 0;  // index of the last matched word
  Kind kind = Kind::HardToRead;
  std::optional<std::string_view> replacement;  // only lexicon phrases carry one
  bool operator==(const PhraseMatch&) const = default;
};

// The lexicon phrase, negated adjective ("not unusual"), "it is" + adjective or light verb + action noun that
// starts at `index` of the lowercase words.
std::optional<PhraseMatch> phrase_at(std::span<const std::string> words, std::size_t index);

// Which word of a dictionary phrase the writer inflected.
enum class Side : std::uint8_t { Exact, First, Last };

struct DictionaryMatch {
  const DictionaryEntry* entry = nullptr;
  Side side = Side::Exact;
  inflect::Ending ending = inflect::Ending::S;  // meaningful unless the match is exact
};

// Whether `entry` matches the piece at word `start`: equal words with the phrase's own gaps between them (an
// empty gap in the prose passes), one inflected first or last word allowed for the kinds that re-inflect.
std::optional<DictionaryMatch> phrase_words_match(const Piece& piece, const DictionaryEntry& entry, std::size_t start);

// One fix for one replacement of a dictionary match over `range`, re-inflected like the writer's word; none when
// the replacement cannot take the writer's ending.
std::optional<Fix> replacement_fix(std::string_view replacement, const DictionaryMatch& match, bool participle,
                                   std::string_view source, ByteRange range, ByteRange context);

// Sets the explanation of a redundant-phrase finding and, when the shorter form only drops words, turns its fix
// into the removal of those words.
void explain_redundancy(Finding& finding, std::string_view source);

// The lexicon phrase or built-in pattern that starts at each word of the piece.
using PhraseMatches = std::vector<std::optional<PhraseMatch>>;
void phrase_matches(const Piece& piece, PhraseMatches& matches);

// Marks the words that other rules judge (passive voice, lexicon phrases, intensifiers), so that the vague-phrase
// check leaves them alone.
void mark_covered(Piece& piece, const PhraseMatches& matches);

// Finds the dictionary's phrases among the free words of the piece; appends findings and takes their words.
// `matches` is working memory, kept from piece to piece.
void dictionary_pass(Piece& piece, std::vector<DictionaryMatch>& matches, Findings& findings);

// Finds the lexicon's phrases and built-in patterns among the free words; appends findings and takes their words.
void lexicon_pass(Piece& piece, const PhraseMatches& matches, Findings& findings);

}  // namespace analysis
