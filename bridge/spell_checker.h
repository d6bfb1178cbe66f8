#pragma once
// One loaded Hunspell dictionary, shared by the checking thread and the UI thread. Hunspell itself is not
// thread-safe, so every question takes the checker's lock, one word at a time: a guess asked on the UI thread
// waits for one word of a running check, never for the whole check.

#include <hunspell/hunspell.hxx>

#include <cstddef>
#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/dictionary_encoding.h"
#include "lib/text/byte_range.h"

namespace keldo_bridge {

using ByteRange = ::keldo_text::ByteRange;

class SpellChecker {
 public:
  // Loads "<path>.aff" and "<path>.dic" and accepts every word of `learned` (UTF-8); a sentence for the writer
  // when a file cannot be read.
  static std::expected<std::unique_ptr<SpellChecker>, std::string> open(const std::string& path,
                                                                        const std::vector<std::string>& learned);

  // The misspelt words of `text`, as byte ranges into it, in text order. Words are the word segments of the
  // Unicode word rules that hold a letter or digit; a byte that is not UTF-8 separates words.
  std::vector<ByteRange> misspelt(std::string_view text);
  // The checker's guesses for `word`, best first, at most `most` of them.
  std::vector<std::string> guesses(std::string_view word, std::size_t most);
  // Accepts `word` from now on.
  void add(std::string_view word);

 private:
  SpellChecker(const std::string& aff, const std::string& dic);
  bool correct(std::string_view word);

  std::mutex mutex_;  // guards both members below
  Hunspell hunspell_;
  DictionaryEncoding encoding_;
};

}  // namespace keldo_bridge
