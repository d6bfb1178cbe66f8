#include "bridge/spell_checker.h"

#include <fstream>

#include "lib/unicode/word.h"

namespace keldo_bridge {

std::expected<std::unique_ptr<SpellChecker>, std::string> SpellChecker::open(const std::string& path,
                                                                             const std::vector<std::string>& learned) {
  const std::string aff = path + ".aff";
  const std::string dic = path + ".dic";
  for (const std::string& file : {aff, dic}) {
    // Hunspell only warns about a missing file and then accepts nothing, so look first.
    if (!std::ifstream(file)) return std::unexpected("The spelling dictionary " + file + " could not be read.");
  }
  std::unique_ptr<SpellChecker> checker(new SpellChecker(aff, dic));
  for (const std::string& word : learned) checker->add(word);
  return checker;
}

SpellChecker::SpellChecker(const std::string& aff, const std::string& dic)
    : hunspell_(aff.c_str(), dic.c_str()), encoding_(hunspell_.get_dict_encoding()) {}

bool SpellChecker::correct(std::string_view word) {
  const std::optional<std::string> encoded = encoding_.from_utf8(word);
  return encoded && hunspell_.spell(*encoded);
}

std::vector<ByteRange> SpellChecker::misspelt(std::string_view text) {
  std::vector<ByteRange> found;
  for (const unicode::WordSegment& segment : unicode::WordSegments(text)) {
    if (segment.kind != unicode::WordKind::Word) continue;
    const std::string_view word = text.substr(segment.start, segment.end - segment.start);
    std::lock_guard lock(mutex_);
    if (!correct(word)) found.push_back({segment.start, segment.end});
  }
  return found;
}

std::vector<std::string> SpellChecker::guesses(std::string_view word, std::size_t most) {
  std::lock_guard lock(mutex_);
  const std::optional<std::string> encoded = encoding_.from_utf8(word);
  if (!encoded) return {};
  std::vector<std::string> guesses = hunspell_.suggest(*encoded);
  if (guesses.size() > most) guesses.resize(most);
  for (std::string& guess : guesses) guess = encoding_.to_utf8(guess);
  return guesses;
}

void SpellChecker::add(std::string_view word) {
  std::lock_guard lock(mutex_);
  if (const std::optional<std::string> encoded = encoding_.from_utf8(word)) hunspell_.add(*encoded);
}

}  // namespace keldo_bridge
