#pragma once
// The open Hunspell dictionaries, shared by the checking thread and the UI thread. Hunspell itself is not
// thread-safe, so every question takes the checker's lock, one word at a time: a guess asked on the UI thread
// waits for one word of a running check, never for the whole check.

#include <cstddef>
#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "lib/text/byte_range.h"

class Hunspell;

namespace keldo_bridge {

using ByteRange = ::keldo_text::ByteRange;
class DictionaryEncoding;

class SpellChecker {
 public:
  // Loads "<path>.aff" and "<path>.dic" of every path, in order, and accepts every word of `learned` (UTF-8); a
  // sentence for the writer when a file cannot be read.
  static std::expected<std::unique_ptr<SpellChecker>, std::string> open(const std::vector<std::string>& paths,
                                                                        const std::vector<std::string>& learned);
  ~SpellChecker();

  // The misspelt words of `text`, as byte ranges into it, in text order. Words are the word segments of the
  // Unicode word rules that hold a letter or digit; a byte that is not UTF-8 separates words. A word is spelt
  // right when any dictionary accepts it. A word whose letters are all of scripts that no dictionary's alphabet
  // covers (Arabic, Hebrew, Han … beside English) is never misspelt: no dictionary could tell.
  std::vector<ByteRange> misspelt(std::string_view text);
  // The guesses for `word`, best first, at most `most` of them, from the dictionaries whose alphabet covers the
  // word: first those of the dictionary that seems to know the word's language (its alphabet holds every letter
  // of the word, and its best guess is nearest to the word), then the others'; between equals, in opening order.
  // Each dictionary offers for a word with a capital first letter ("Teh") the guesses of its lower-case form
  // capitalised ("The"), for one in capitals those in capitals, and then the word's own guesses, each once.
  std::vector<std::string> guesses(std::string_view word, std::size_t most);
  // Accepts `word` from now on.
  void add(std::string_view word);

  struct Dictionary;

 private:
  SpellChecker() = default;

  std::mutex mutex_;  // guards the dictionaries
  std::vector<std::unique_ptr<Dictionary>> dictionaries_;
};

}  // namespace keldo_bridge
