#pragma once
// Hunspell takes and gives words in its dictionary's own character set (the SET line of the .aff file), while
// the bridge speaks UTF-8. This converts between the two; a UTF-8 dictionary needs no conversion at all.

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace keldo_bridge {

class DictionaryEncoding {
 public:
  // `name` as Hunspell reports it ("UTF-8", "ISO8859-1", ...). An unknown name is taken as UTF-8.
  explicit DictionaryEncoding(const std::string& name);
  ~DictionaryEncoding();
  DictionaryEncoding(const DictionaryEncoding&) = delete;
  DictionaryEncoding& operator=(const DictionaryEncoding&) = delete;

  // Not thread-safe: the conversion state is shared by all calls.
  // Empty when the word has a character the dictionary's set cannot hold (no such word can be in it).
  std::optional<std::string> from_utf8(std::string_view word);
  // A dictionary word in UTF-8; bytes the set does not define become U+FFFD.
  std::string to_utf8(std::string_view word);

 private:
  iconv_t from_utf8_ = iconv_t(-1);
  iconv_t to_utf8_ = iconv_t(-1);
};

}  // namespace keldo_bridge
