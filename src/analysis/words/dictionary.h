#pragma once
// The phrase vocabulary of the writing analysis: about fifteen hundred phrases in ten families (simpler
// alternatives, qualifiers, redundant phrases, stock phrases, engagement bait, leftover text, vague link text,
// clichés, buzzwords, vague words), keyed by their first word so that the matcher fetches, for one word of a
// sentence, every phrase that may start there.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "src/analysis/kind.h"

namespace analysis {

// One phrase.
struct DictionaryEntry {
  // The phrase's words, lower-cased, with the typographic apostrophe ’ turned into '.
  std::vector<std::string> words;
  // The text between consecutive words as written: usually one space, also a hyphen ("ever-changing"), a comma
  // and a space, or a space and a double quote (comment "yes"). One fewer than `words`.
  std::vector<std::string> gaps;
  // The suggested wordings in table order; the single word "omit" asks for the phrase's removal.
  std::vector<std::string_view> replacements;
  Kind kind;
  // The first byte of the second word, '\0' for a phrase of one word: a quick look before the words are compared.
  char second_initial = '\0';
};

// Hashes every kind of text alike, so that the dictionary is searched with a word view without a copy.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// First word → the entries beginning with it, most words first; entries with equally many words keep their table
// order (family order, then row order), which decides between equally long matches.
using Dictionary = std::unordered_map<std::string, std::vector<DictionaryEntry>, TextHash, std::equal_to<>>;

// The process-wide dictionary: built once by its first reader (also when several threads arrive together; the
// lexicon is built first, since phrases it already handles are left out) and read-only afterwards.
struct DictionaryInstance {
  const Dictionary& operator*() const;
  const Dictionary* operator->() const { return &**this; }
};
inline constexpr DictionaryInstance DICTIONARY{};

}  // namespace analysis
