/*
 * Checks, from a table of texts, that the first strong character decides a paragraph's direction,
 * that characters between an isolate initiator and its PDI do not count, and that no direction is
 * reported when nothing is left to decide.
 */
#include "lib/unicode/bidi.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using unicode::Direction;

TEST(ParagraphDirection, IsThatOfTheFirstStrongCharacterOutsideIsolates) {
  struct Case {
    const char* name;
    std::string_view text;
    std::optional<Direction> direction;
  };
  // In the nested case the isolate depth runs 1, 2, 1, 0, so a, b and c are passed over and the
  // Hebrew letter after them decides.
  const Case cases[] = {
      {"English", "then \u05d0\u05d7\u05ea", Direction::LeftToRight},
      {"Hebrew before English", "\u05d0\u05d7\u05ea then", Direction::RightToLeft},
      {"Arabic after digits and punctuation", "12, (\u0633\u0637\u0631) then", Direction::RightToLeft},
      {"European digits, spaces and Arabic-Indic digits alone", "2026 \u0661\u0662 - ", std::nullopt},
      {"nothing", "", std::nullopt},
      {"a right-to-left isolate skipped", "\u2067\u05d0\u2069 then", Direction::LeftToRight},
      {"nested isolates closed by their PDIs", "\u2066a\u2068b\u2069c\u2069 \u05d0", Direction::RightToLeft},
      {"an isolate left open to the end", "\u2068abc", std::nullopt},
      {"a PDI with no isolate to close", "\u2069\u05d0", Direction::RightToLeft},
      {"an embedding is not skipped", "\u202a\u05d0\u202c a", Direction::RightToLeft},
      {"a right-to-left mark", "\u200f123 abc", Direction::RightToLeft},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unicode::paragraph_direction(c.text), c.direction) << c.name;
  }
}

}  // namespace
