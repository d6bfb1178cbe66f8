#pragma once
// The word-level vocabulary of the writing analysis: short fixed phrases with their finding kind and the word
// sets that the word rules consult. Every word is lower case and compared byte for byte with the lower-cased
// words of a sentence (typographic apostrophes already turned into ').

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "src/analysis/kind.h"

namespace analysis {

// Whether a phrase match counts in its place: given the sentence's words before the match, the words from the
// match's first word to the end of the sentence, and the phrase's own words.
using Condition = bool (*)(std::span<const std::string> before, std::span<const std::string> rest,
                           std::span<const std::string_view> entry_words);

// One lexicon phrase.
struct LexiconEntry {
  std::vector<std::string_view> words;  // the first is the key it is listed under
  std::optional<std::string_view> replacement;
  Kind kind;
  Condition condition;
};

using WordSet = std::unordered_set<std::string_view>;

struct Lexicon {
  // Phrases by first word, each list in table order: the matcher takes the first entry that fits.
  std::unordered_map<std::string_view, std::vector<LexiconEntry>> phrases;
  WordSet not_adverbs;    // end in "ly" but are no adverbs
  WordSet participles;    // irregular past participles
  WordSet ed_adjectives;  // end in "ed" but are no participles
  WordSet light_verbs;    // forms of make, take, give, perform, conduct, provide, reach
  WordSet not_actions;    // nouns with an action ending that name no action
  WordSet ai_words;       // words language models use far more often than people do
};

// The process-wide lexicon: built once by its first reader (also when several threads arrive together) and
// read-only afterwards, so any thread may read it without locking.
struct LexiconInstance {
  const Lexicon& operator*() const;
  const Lexicon* operator->() const { return &**this; }
};
inline constexpr LexiconInstance LEXICON{};

// The condition of phrases that count everywhere.
bool always(std::span<const std::string> before, std::span<const std::string> rest,
            std::span<const std::string_view> entry_words);

// The condition of hedges: "rather" does not hedge in "rather than", "would rather" or "I'd rather"; "kind of"
// and "sort of" do not hedge where they name a kind ("this kind of tool").
bool hedges(std::span<const std::string> before, std::span<const std::string> rest,
            std::span<const std::string_view> entry_words);

// Whether the words before "kind of" or "sort of" make it name a kind: a determiner right before ("this kind
// of"), or "a", "an" or "the" one word earlier ("a different kind of").
bool names_a_kind(std::span<const std::string> before);

// Whether a word of at least 7 bytes ends like a noun made from a verb (-tion, -sion, -ment, -ance, -ence) and is
// not one of the nouns with that ending that name no action.
bool has_action_ending(std::string_view word);

// Whether a noun, after a plural "s" is cut, names an action ("decisions", "analysis", "reviews").
bool is_action_noun(std::string_view word);

}  // namespace analysis
