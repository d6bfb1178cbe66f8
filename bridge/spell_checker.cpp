#include "bridge/spell_checker.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "bridge/dictionary_encoding.h"
#include "lib/unicode/case_map.h"
#include "lib/unicode/utf8.h"
#include "lib/unicode/word.h"

namespace keldo_bridge {

namespace {

// A code point as a letter: lower-cased, with its script; none for Common and Inherited (digits, punctuation,
// combining marks), which are no script's letters.
std::optional<std::pair<UChar32, UScriptCode>> letter_of(UChar32 code_point) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(code_point, &status);
  if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN) {
    return std::nullopt;
  }
  return std::pair(u_tolower(code_point), script);
}

template <typename CodePoint>
void for_each_code_point(std::string_view text, CodePoint&& code_point) {
  for (std::size_t at = 0; at < text.size();) {
    const unicode::Decoded decoded = unicode::decode(text, at);
    at += std::max<std::size_t>(decoded.length, 1);
    code_point(static_cast<UChar32>(decoded.code_point));
  }
}

// Calls `letter` with each letter of a UTF-8 text and its script.
template <typename Letter>
void for_each_letter(std::string_view text, Letter&& letter) {
  for_each_code_point(text, [&](UChar32 code_point) {
    if (const auto found = letter_of(code_point)) letter(found->first, found->second);
  });
}

template <typename T>
void add_once(std::vector<T>& list, T item) {
  if (std::ranges::find(list, item) == list.end()) list.push_back(item);
}

// The scripts of the letters of a UTF-8 text.
void add_scripts(std::string_view text, std::vector<UScriptCode>& scripts) {
  for_each_letter(text, [&](UChar32, UScriptCode script) { add_once(scripts, script); });
}

// The letters of a UTF-8 text, lower-cased, in order.
std::vector<UChar32> letters_of(std::string_view text) {
  std::vector<UChar32> letters;
  for_each_letter(text, [&](UChar32 letter, UScriptCode) { letters.push_back(letter); });
  return letters;
}

// The fewest insertions, deletions, substitutions and swaps of neighbours that turn one text into the other.
std::size_t edit_distance(const std::vector<UChar32>& a, const std::vector<UChar32>& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// How a misspelling is written, so that the guesses of its lower-case form can be written the same way.
enum class Casing : std::uint8_t { AsGuessed, Capitalised, Capitals };

Casing casing_of(std::string_view word, std::string_view lower) {
  if (lower == word) return Casing::AsGuessed;
  if (unicode::uppercase(word) == word) return Casing::Capitals;
  // A capital or title-case first letter: one that lower-casing changes.
  const char32_t first = unicode::decode(word, 0).code_point;
  std::string own;
  std::string first_lower;
  unicode::append_utf8(own, first);
  unicode::append_lowercase(first_lower, first);
  return own != first_lower ? Casing::Capitalised : Casing::AsGuessed;
}

// A guess for the lower-case form, written as the misspelling is: in capitals, or with a capital first letter.
std::string recased(std::string guess, Casing casing) {
  if (casing == Casing::Capitals) return unicode::uppercase(guess);
  if (casing == Casing::AsGuessed || guess.empty()) return guess;
  const unicode::Decoded first = unicode::decode(guess, 0);
  std::string capitalised;
  unicode::append_uppercase(capitalised, first.code_point);
  return capitalised.append(guess, first.length);
}

bool starts_with_keyword(const std::string& line, std::string_view keyword) {
  return line.starts_with(keyword) && line.size() > keyword.size() &&
         (line[keyword.size()] == ' ' || line[keyword.size()] == '\t');
}

}  // namespace

// One dictionary, its alphabet's letters (lower-cased) and the scripts they are of.
struct SpellChecker::Dictionary {
  Dictionary(const std::string& aff, const std::string& dic)
      : hunspell(aff.c_str(), dic.c_str()), encoding(hunspell.get_dict_encoding()) {
    read_alphabet(aff, dic);
  }

  // The alphabet is the letters of the dictionary's words and of what its author wrote as the letters to try in
  // guesses (TRY) and the extra word characters (WORDCHARS): a letter list alone may leave rare letters out (the
  // English one has no "j", "q" or "x").
  void read_alphabet(const std::string& aff, const std::string& dic) {
    std::set<UChar32> seen;
    auto collect = [&](std::string_view text) {
      for_each_code_point(encoding.to_utf8(text), [&](UChar32 code_point) { seen.insert(code_point); });
    };
    std::ifstream affix(aff);
    for (std::string line; std::getline(affix, line);) {
      if (starts_with_keyword(line, "TRY") || starts_with_keyword(line, "WORDCHARS")) {
        collect(std::string_view(line).substr(line.find_first_of(" \t")));
      }
    }
    std::ifstream words(dic);
    std::string line;
    std::getline(words, line);  // the word count
    while (std::getline(words, line)) collect(std::string_view(line).substr(0, line.find_first_of("/\t ")));
    for (const UChar32 code_point : seen) {
      if (const auto letter = letter_of(code_point)) {
        add_once(letters, letter->first);
        add_once(scripts, letter->second);
      }
    }
  }

  // Whether every letter of the word is of this dictionary's alphabet.
  bool knows_letters(const std::vector<UChar32>& word) const {
    return std::ranges::all_of(word,
                               [&](UChar32 letter) { return std::ranges::find(letters, letter) != letters.end(); });
  }

  bool covers(const std::vector<UScriptCode>& word_scripts) const {
    return std::ranges::any_of(word_scripts,
                               [&](UScriptCode script) { return std::ranges::find(scripts, script) != scripts.end(); });
  }

  bool correct(std::string_view word) {
    const std::optional<std::string> encoded = encoding.from_utf8(word);
    return encoded && hunspell.spell(*encoded);
  }

  // Hunspell's guesses for `word`, in its order, added to `guesses` where they are not yet there, each written as
  // `casing` says. Whether the word could be put in the dictionary's character set.
  bool suggest(std::string_view word, Casing casing, std::vector<std::string>& guesses) {
    const std::optional<std::string> encoded = encoding.from_utf8(word);
    if (!encoded) return false;
    for (const std::string& guess : hunspell.suggest(*encoded))
      add_once(guesses, recased(encoding.to_utf8(guess), casing));
    return true;
  }

  Hunspell hunspell;
  DictionaryEncoding encoding;
  std::vector<UChar32> letters;
  std::vector<UScriptCode> scripts;
};

std::expected<std::unique_ptr<SpellChecker>, std::string> SpellChecker::open(const std::vector<std::string>& paths,
                                                                             const std::vector<std::string>& learned) {
  std::unique_ptr<SpellChecker> checker(new SpellChecker);
  for (const std::string& path : paths) {
    const std::string aff = path + ".aff";
    const std::string dic = path + ".dic";
    for (const std::string& file : {aff, dic}) {
      // Hunspell only warns about a missing file and then accepts nothing, so look first.
      if (!std::ifstream(file)) return std::unexpected("The spelling dictionary " + file + " could not be read.");
    }
    checker->dictionaries_.push_back(std::make_unique<Dictionary>(aff, dic));
  }
  for (const std::string& word : learned) checker->add(word);
  return checker;
}

SpellChecker::~SpellChecker() = default;

std::vector<ByteRange> SpellChecker::misspelt(std::string_view text) {
  std::vector<ByteRange> found;
  std::vector<UScriptCode> scripts;
  // A word met again takes the verdict of its first time in the text: a document repeats most of its words, and a
  // question to the dictionaries costs far more than a look-up.
  std::unordered_map<std::string_view, bool> verdicts;
  for (const unicode::WordSegment& segment : unicode::WordSegments(text)) {
    if (segment.kind != unicode::WordKind::Word) continue;
    const std::string_view word = text.substr(segment.start, segment.end - segment.start);
    const auto [verdict, first] = verdicts.try_emplace(word, false);
    if (first) {
      scripts.clear();
      add_scripts(word, scripts);
      std::lock_guard lock(mutex_);
      // A word of digits alone has no script, and the dictionaries decide on it.
      const bool judged =
          scripts.empty() || std::ranges::any_of(dictionaries_, [&](const auto& d) { return d->covers(scripts); });
      verdict->second = judged && std::ranges::none_of(dictionaries_, [&](const auto& d) { return d->correct(word); });
    }
    if (verdict->second) found.push_back({segment.start, segment.end});
  }
  return found;
}

std::vector<std::string> SpellChecker::guesses(std::string_view word, std::size_t most) {
  std::vector<UScriptCode> scripts;
  add_scripts(word, scripts);
  const std::vector<UChar32> letters = letters_of(word);
  // Hunspell ranks a capitalised misspelling's guesses among the dictionary's capitalised words ("Teh": "Te", "Th",
  // … and "The" far down), so the guesses of the lower-case form come first, written as the word is, then its own.
  const std::string lower = unicode::lowercase(word);
  const Casing casing = casing_of(word, lower);
  // The guesses of each dictionary whose alphabet covers the word, and how well it seems to know the word's
  // language: its alphabet holds all of the word's letters, and its best guess lies nearest to the word.
  struct Offer {
    bool strange_letters;
    std::size_t distance;
    std::vector<std::string> guesses;
  };
  std::vector<Offer> offers;
  {
    std::lock_guard lock(mutex_);
    for (const auto& dictionary : dictionaries_) {
      if (!scripts.empty() && !dictionary->covers(scripts)) continue;
      Offer offer{!dictionary->knows_letters(letters), std::numeric_limits<std::size_t>::max(), {}};
      if (casing != Casing::AsGuessed) dictionary->suggest(lower, casing, offer.guesses);
      if (!dictionary->suggest(word, Casing::AsGuessed, offer.guesses)) continue;
      if (!offer.guesses.empty()) offer.distance = edit_distance(letters, letters_of(offer.guesses.front()));
      offers.push_back(std::move(offer));
    }
  }
  // Between equals, the dictionaries keep their order: the writer's languages first.
  std::ranges::stable_sort(offers, {},
                           [](const Offer& offer) { return std::pair(offer.strange_letters, offer.distance); });
  std::vector<std::string> guesses;
  for (Offer& offer : offers) {
    for (std::string& guess : offer.guesses) {
      if (guesses.size() >= most) return guesses;
      if (std::ranges::find(guesses, guess) == guesses.end()) guesses.push_back(std::move(guess));
    }
  }
  return guesses;
}

void SpellChecker::add(std::string_view word) {
  std::lock_guard lock(mutex_);
  for (const auto& dictionary : dictionaries_) {
    if (const std::optional<std::string> encoded = dictionary->encoding.from_utf8(word)) {
      dictionary->hunspell.add(*encoded);
    }
  }
}

}  // namespace keldo_bridge
