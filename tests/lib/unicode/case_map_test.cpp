#include "lib/unicode/case_map.h"

#include <gtest/gtest.h>

namespace unicode {
namespace {

struct Case {
  std::string text, lower, lower_chars, upper;
};

TEST(CaseMap, MapsWholeStringsAndSingleCharacters) {
  const std::vector<Case> cases = {
      {"Hello, World", "hello, world", "hello, world", "HELLO, WORLD"},
      {"Stra\u00DFe", "stra\u00DFe", "stra\u00DFe", "STRASSE"},
      {"\u0130stanbul", "i\u0307stanbul", "i\u0307stanbul", "\u0130STANBUL"},
      {"\u1F88", "\u1F80", "\u1F80", "\u1F08\u0399"},  // a titlecase Greek letter with its subscript
      {"\uFB01", "\uFB01", "\uFB01", "FI"},            // the fi ligature
      // Only the string mapping knows where a word ends: there a capital sigma takes its final form.
      {"\u039F\u0394\u039F\u03A3 \u03A3", "\u03BF\u03B4\u03BF\u03C2 \u03C3", "\u03BF\u03B4\u03BF\u03C3 \u03C3",
       "\u039F\u0394\u039F\u03A3 \u03A3"},
      {"A\xFF\xE2\x82Z", "a\xFF\xE2\x82z", "a\xFF\xE2\x82z", "A\xFF\xE2\x82Z"},  // invalid bytes pass through
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lowercase(c.text), c.lower) << c.text;
    EXPECT_EQ(lowercase_chars(c.text), c.lower_chars) << c.text;
    EXPECT_EQ(uppercase(c.text), c.upper) << c.text;
  }
}

TEST(CaseMap, AppendsTheMappingOfOneCharacter) {
  std::string out = "x";
  append_uppercase(out, U'\u00DF');
  append_uppercase(out, U'\u0149');  // n preceded by apostrophe: two characters
  append_lowercase(out, U'\u0130');
  append_lowercase(out, U'\u03A3');
  append_uppercase(out, U'q');
  EXPECT_EQ(out, "xSS\u02BCNi\u0307\u03C3Q");
}

}  // namespace
}  // namespace unicode
