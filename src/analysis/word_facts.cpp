/*
 * Works out what the rules may ask about a word and keeps the answer for the next time it turns
 * up. A miss in WordFactsCache::of runs facts_of, which looks the word and its stems up in the
 * shared dictionary and lexicon; a hit returns the stored entry. The facts hold pointers into
 * those two tables, so the tables must outlive them.
 */
#include "src/analysis/word_facts.h"

#include <algorithm>
#include <span>
#include <utility>

#include "src/analysis/sentences.h"
#include "src/analysis/style_context.h"

namespace analysis {
namespace {

constexpr std::string_view FORMS_OF_BE[] = {"is", "be", "am", "are", "was", "were", "been", "being"};
// These words and INTENSIFIERS are repeated in REPORTED_BY_WORD_RULES in dictionary.cpp. A word
// added only here would be reported twice if the dictionary also lists it as a qualifier.
constexpr std::string_view FILLER_WORDS[] = {
    "actually", "honestly", "simply", "basically", "virtually", "just", "essentially", "practically",
};
constexpr std::string_view INTENSIFIERS[] = {
    "very",      "really",    "highly",    "truly",      "totally",    "utterly",    "awfully",    "terribly",
    "extremely", "certainly", "literally", "absolutely", "completely", "definitely", "incredibly",
};

WordFacts facts_of(const std::string& word) {
  WordFacts facts;
  facts.stems = inflect::stems(word);
  std::vector<std::string_view> keys{word};
  // The keys view the strings inside facts.stems, which must not change until the lookups are
  // done.
  for (const auto& stem : facts.stems) keys.push_back(stem.base);
  std::ranges::sort(keys);
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const auto key : keys) {
    if (const auto list = DICTIONARY->find(key); list != DICTIONARY->end()) facts.phrase_lists.push_back(&list->second);
  }
  for (const auto* list : facts.phrase_lists) {
    for (const auto& entry : *list) {
      if (entry.words.size() == 1) facts.one_word_phrase = true;
      // A plain char may be negative, which would turn into an index far beyond the 256 bits.
      if (entry.words.size() >= 2) facts.second_initials.set(static_cast<unsigned char>(entry.second_initial));
    }
  }
  const auto& lexicon = *LEXICON;
  if (const auto list = lexicon.phrases.find(std::string_view(word)); list != lexicon.phrases.end()) {
    facts.lexicon_phrases = &list->second;
  }
  if (const auto lemma = lexicon.ai_words.find(word); lemma != lexicon.ai_words.end()) {
    facts.ai_lemma = *lemma;
  } else {
    // The word itself goes before its stems; among the stems the first one listed wins, in the
    // order inflect::stems proposes them.
    for (const auto& stem : facts.stems) {
      if (const auto from_stem = lexicon.ai_words.find(stem.base); from_stem != lexicon.ai_words.end()) {
        facts.ai_lemma = *from_stem;
        break;
      }
    }
  }
  facts.light_verb = lexicon.light_verbs.contains(word);
  facts.be_form = is_listed(word, FORMS_OF_BE);
  facts.filler = is_listed(word, FILLER_WORDS);
  facts.intensifier = is_intensifier(word);
  facts.ly_adverb = word.size() >= 2 && word.ends_with("ly") && !lexicon.not_adverbs.contains(word);
  facts.depends_on_neighbours = style_context::depends_on_neighbours(word);
  return facts;
}

}  // namespace

bool is_intensifier(std::string_view word) { return is_listed(word, INTENSIFIERS); }

const WordFacts& WordFactsCache::of(const std::string& word, std::uint64_t hash) {
  // With 1024 slots, 512 entries fit; the next call, even for a known word, doubles the table. The
  // free slots this leaves are what ends the probing below.
  if (2 * (count_ + 1) > slots_.size()) grow();  // at most half full, so a free slot is near
  const auto mask = slots_.size() - 1;
  for (auto at = hash & mask;; at = (at + 1) & mask) {
    auto& slot = slots_[at];
    if (!slot.entry) {
      slot = {hash, &entries_.emplace_back(word, facts_of(word))};
      ++count_;
      return slot.entry->facts;
    }
    if (slot.hash == hash && same_text(slot.entry->word, word)) return slot.entry->facts;
  }
}

void WordFactsCache::grow() {
  std::vector<Slot> slots(slots_.empty() ? 1024 : 2 * slots_.size());
  const auto mask = slots.size() - 1;
  for (const auto& slot : slots_) {
    if (!slot.entry) continue;
    // The stored hash is enough to place an entry again: all entries are distinct, so no words are
    // compared.
    auto at = slot.hash & mask;
    while (slots[at].entry) at = (at + 1) & mask;
    slots[at] = slot;
  }
  slots_ = std::move(slots);
}

}  // namespace analysis
