#include "src/analysis/words/dictionary.h"

#include <algorithm>
#include <functional>
#include <span>
#include <unordered_set>

#include "lib/unicode/case_map.h"
#include "lib/unicode/word.h"
#include "src/analysis/words/dictionary_table.h"
#include "src/analysis/words/lexicon.h"

namespace analysis {
namespace {

// Single words the word rules report themselves; as qualifier phrases they would be reported twice.
constexpr std::string_view REPORTED_BY_WORD_RULES[] = {
    "just",        "very",        "simply",    "really",     "actually",   "honestly",   "basically", "virtually",
    "essentially", "practically", "extremely", "absolutely", "completely", "definitely", "totally",   "certainly",
    "literally",   "truly",       "utterly",   "incredibly", "highly",     "awfully",    "terribly",
};

constexpr std::string_view TYPOGRAPHIC_APOSTROPHE = "\u2019";

using PhraseSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// The lexicon's phrases written with single spaces: the dictionary leaves out what the lexicon already finds.
struct LexiconPhrases {
  PhraseSet all;
  PhraseSet hedges;
};

LexiconPhrases lexicon_phrases() {
  LexiconPhrases phrases;
  for (const auto& [key, entries] : LEXICON->phrases) {
    for (const auto& entry : entries) {
      std::string phrase;
      for (const auto word : entry.words) {
        if (!phrase.empty()) phrase += ' ';
        phrase += word;
      }
      if (entry.kind == Kind::Qualifier) phrases.hedges.insert(phrase);
      phrases.all.insert(std::move(phrase));
    }
  }
  return phrases;
}

bool left_out(Kind kind, std::string_view phrase, const LexiconPhrases& lexicon) {
  switch (kind) {
    case Kind::SimplerAlternative:
      return lexicon.all.contains(phrase);
    case Kind::Qualifier:
      return std::ranges::find(REPORTED_BY_WORD_RULES, phrase) != std::end(REPORTED_BY_WORD_RULES) ||
             lexicon.hedges.contains(phrase);
    default:
      return false;
  }
}

std::vector<std::string_view> split_replacements(std::string_view replacements) {
  std::vector<std::string_view> list;
  for (std::size_t start = 0; start < replacements.size();) {
    const auto bar = std::min(replacements.find('|', start), replacements.size());
    list.push_back(replacements.substr(start, bar - start));
    start = bar + 1;
  }
  return list;
}

// A word of a phrase as the sentence words are written for comparison: ’ turned into ', then lower case.
std::string comparable(std::string_view word) {
  std::string text;
  for (std::size_t at = 0; at < word.size();) {
    if (word.substr(at).starts_with(TYPOGRAPHIC_APOSTROPHE)) {
      text += '\'';
      at += TYPOGRAPHIC_APOSTROPHE.size();
    } else {
      text += word[at++];
    }
  }
  return unicode::lowercase_chars(text);
}

// Splits a phrase into its words (word segments that hold a letter or digit: "it's" stays one word, a hyphen
// splits) and files it under its first word. A phrase without words is not filed.
void insert(Dictionary& dictionary, Kind kind, std::string_view phrase, std::vector<std::string_view> replacements) {
  DictionaryEntry entry{{}, {}, std::move(replacements), kind};
  std::size_t previous_end = 0;
  for (const auto segment : unicode::WordSegments(phrase)) {
    if (segment.kind != unicode::WordKind::Word) continue;
    if (!entry.words.empty()) entry.gaps.emplace_back(phrase.substr(previous_end, segment.start - previous_end));
    entry.words.push_back(comparable(phrase.substr(segment.start, segment.end - segment.start)));
    previous_end = segment.end;
  }
  if (entry.words.empty()) return;
  if (entry.words.size() >= 2) entry.second_initial = entry.words[1].front();
  auto key = entry.words.front();
  dictionary[std::move(key)].push_back(std::move(entry));
}

Dictionary build_dictionary() {
  const auto lexicon = lexicon_phrases();
  Dictionary dictionary;
  for (const auto& family : dictionary_families()) {
    for (const auto& row : family.rows) {
      if (left_out(family.kind, row.phrase, lexicon)) continue;
      insert(dictionary, family.kind, row.phrase, split_replacements(row.replacements));
    }
  }
  for (auto& [key, entries] : dictionary) {
    std::ranges::stable_sort(entries, std::greater{}, [](const DictionaryEntry& e) { return e.words.size(); });
  }
  return dictionary;
}

}  // namespace

const Dictionary& DictionaryInstance::operator*() const {
  static const Dictionary dictionary = build_dictionary();
  return dictionary;
}

}  // namespace analysis
