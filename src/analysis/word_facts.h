#pragma once
// What the rules look up about one lowercase word, worked out once per distinct word of a run: the run visits
// every word of the document on every keystroke, and most words recur many times.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/analysis/words/dictionary.h"
#include "src/analysis/words/inflect.h"
#include "src/analysis/words/lexicon.h"

namespace analysis {

struct WordFacts {
  std::vector<inflect::Stem> stems;  // candidate base forms
  // The dictionary's phrase lists under the word and under each base form, in byte order of those keys.
  std::vector<const std::vector<DictionaryEntry>*> phrase_lists;
  // Of the phrases in those lists: whether one is a single word, and the first bytes of their second words, so
  // that a word whose next word starts otherwise skips the lists at once.
  bool one_word_phrase = false;
  std::bitset<256> second_initials;
  const std::vector<LexiconEntry>* lexicon_phrases = nullptr;  // the lexicon's phrases that begin with the word
  std::optional<std::string_view> ai_lemma;                    // the AI-sounding word it is, or a form of
  bool light_verb = false;
  bool be_form = false;                // is, be, am, are, was, were, been, being
  bool filler = false;                 // a filler word the word rules report
  bool intensifier = false;            // an intensifier the word rules report
  bool ly_adverb = false;              // ends in "ly" and is no word known to be something else
  bool depends_on_neighbours = false;  // a word that its neighbours may make meaningful ("not just")
};

// Whether a word is one of the intensifiers the word rules report ("very", "really", …).
bool is_intensifier(std::string_view word);

// The facts of the words met so far in one run. Every word of a run is looked up here and words are short, so the
// table is made for that: the `word_hash` worked out while the word was lowered, and open addressing in a power-of-two
// table of hashes beside pointers to the entries, which stay in place as the table grows.
class WordFactsCache {
 public:
  // The slots point into the entries: a copy would point into the original, while a move keeps them in place.
  WordFactsCache() = default;
  WordFactsCache(const WordFactsCache&) = delete;
  WordFactsCache& operator=(const WordFactsCache&) = delete;
  WordFactsCache(WordFactsCache&&) = default;
  WordFactsCache& operator=(WordFactsCache&&) = default;

  // The facts of `word`, whose `word_hash` is `hash`.
  const WordFacts& of(const std::string& word, std::uint64_t hash);

 private:
  struct Entry {
    std::string word;
    WordFacts facts;
  };
  struct Slot {
    std::uint64_t hash = 0;
    Entry* entry = nullptr;  // none: the slot is free
  };
  void grow();

  std::vector<Slot> slots_;
  std::deque<Entry> entries_;
  std::size_t count_ = 0;  // of `entries_`, kept apart since a deque works its size out
};

}  // namespace analysis
