#include "bridge/spell_checker.h"

#include <unicode/uscript.h>
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <fstream>
#include <optional>

#include "bridge/dictionary_encoding.h"
#include "lib/unicode/utf8.h"
#include "lib/unicode/word.h"

namespace keldo_bridge {

namespace {

// The scripts of the letters of a UTF-8 text; Common and Inherited (digits, punctuation, combining marks) are
// no script of their own.
void add_scripts(std::string_view text, std::vector<UScriptCode>& scripts) {
  for (std::size_t at = 0; at < text.size();) {
    const unicode::Decoded decoded = unicode::decode(text, at);
    at += std::max<std::size_t>(decoded.length, 1);
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(decoded.code_point), &status);
    if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN) {
      continue;
    }
    if (std::ranges::find(scripts, script) == scripts.end()) scripts.push_back(script);
  }
}

bool starts_with_keyword(const std::string& line, std::string_view keyword) {
  return line.starts_with(keyword) && line.size() > keyword.size() &&
         (line[keyword.size()] == ' ' || line[keyword.size()] == '\t');
}

}  // namespace

// One dictionary and the scripts its alphabet covers.
struct SpellChecker::Dictionary {
  Dictionary(const std::string& aff, const std::string& dic)
      : hunspell(aff.c_str(), dic.c_str()), encoding(hunspell.get_dict_encoding()) {
    read_alphabet(aff, dic);
  }

  // The alphabet is what the dictionary's author wrote as the letters to try in guesses (TRY) and the extra word
  // characters (WORDCHARS). A dictionary without either letter line is read whole: its words' letters are its
  // alphabet.
  void read_alphabet(const std::string& aff, const std::string& dic) {
    std::ifstream affix(aff);
    for (std::string line; std::getline(affix, line);) {
      if (starts_with_keyword(line, "TRY") || starts_with_keyword(line, "WORDCHARS")) {
        add_scripts(encoding.to_utf8(line.substr(line.find_first_of(" \t"))), scripts);
      }
    }
    if (!scripts.empty()) return;
    std::ifstream words(dic);
    std::string line;
    std::getline(words, line);  // the word count
    while (std::getline(words, line)) {
      add_scripts(encoding.to_utf8(std::string_view(line).substr(0, line.find_first_of("/\t "))), scripts);
    }
  }

  bool covers(const std::vector<UScriptCode>& word_scripts) const {
    return std::ranges::any_of(word_scripts,
                               [&](UScriptCode script) { return std::ranges::find(scripts, script) != scripts.end(); });
  }

  bool correct(std::string_view word) {
    const std::optional<std::string> encoded = encoding.from_utf8(word);
    return encoded && hunspell.spell(*encoded);
  }

  Hunspell hunspell;
  DictionaryEncoding encoding;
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
  for (const unicode::WordSegment& segment : unicode::WordSegments(text)) {
    if (segment.kind != unicode::WordKind::Word) continue;
    const std::string_view word = text.substr(segment.start, segment.end - segment.start);
    scripts.clear();
    add_scripts(word, scripts);
    std::lock_guard lock(mutex_);
    // A word of digits alone has no script, and the dictionaries decide on it.
    const bool judged =
        scripts.empty() || std::ranges::any_of(dictionaries_, [&](const auto& d) { return d->covers(scripts); });
    if (!judged) continue;
    if (std::ranges::none_of(dictionaries_, [&](const auto& d) { return d->correct(word); })) {
      found.push_back({segment.start, segment.end});
    }
  }
  return found;
}

std::vector<std::string> SpellChecker::guesses(std::string_view word, std::size_t most) {
  std::vector<UScriptCode> scripts;
  add_scripts(word, scripts);
  std::vector<std::string> guesses;
  std::lock_guard lock(mutex_);
  for (const auto& dictionary : dictionaries_) {
    if (guesses.size() >= most) break;
    if (!scripts.empty() && !dictionary->covers(scripts)) continue;
    const std::optional<std::string> encoded = dictionary->encoding.from_utf8(word);
    if (!encoded) continue;
    for (const std::string& guess : dictionary->hunspell.suggest(*encoded)) {
      std::string text = dictionary->encoding.to_utf8(guess);
      if (std::ranges::find(guesses, text) == guesses.end()) guesses.push_back(std::move(text));
      if (guesses.size() >= most) break;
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
