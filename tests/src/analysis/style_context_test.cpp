/*
 * Checks two judgements about wording: whether a filler word carries meaning where it stands, and
 * which explanation goes with a shortened phrase. For the first, a helper splits a text into
 * words, lower-cases them and hands over the position of the word asked about. For the second, a
 * table compares how the explanations begin, and one of them is then compared in full.
 */
#include "src/analysis/style_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/analysis/sentences.h"

namespace {

// Whether the first word `word` of `text` (lower case) is used meaningfully.
bool meaningful_in(std::string_view text, std::string_view word) {
  const auto words = analysis::words_of(text);
  std::vector<std::string> lower;
  for (const auto& w : words) lower.push_back(analysis::lowercase_word(w.text));
  // The same text stands for both the document and its prose, so the rows hold plain text without
  // markup.
  const analysis::surface::Sentence sentence{text, text, words, lower, 0};
  // The first occurrence counts. A word missing from the text would give lower.size(), one past
  // the last word, so a row must contain its word in lower case.
  const auto index = std::find(lower.begin(), lower.end(), word) - lower.begin();
  return analysis::style_context::meaningful(lower, static_cast<std::size_t>(index), sentence);
}

TEST(StyleContext, MeaningfulInConstructionsThatCarryMeaning) {
  struct Case {
    std::string_view text;
    std::string_view word;
    bool meaningful;
  };
  // The neighbours decide: "quite a lot" carries meaning and "quite a large one" does not; "but
  // actually" does and a leading "actually" does not. Of the two rows with a shortened "would",
  // one has a curly apostrophe and the other a straight one.
  const Case cases[] = {
      {"not just this", "just", true},
      {"just as fast", "just", true},
      {"just enough time", "just", true},
      {"and just then", "just", true},
      {"just really good", "just", false},
      {"not, just this", "just", false},  // a comma separates the neighbours
      {"just", "just", false},
      {"quite a lot of", "quite", true},
      {"quite a few", "quite", true},
      {"quite a large one", "quite", false},
      {"quite a, lot", "quite", false},
      {"I’d rather go", "rather", true},
      {"we'd rather go", "rather", true},
      {"I would rather go", "rather", true},
      {"rather than go", "rather", true},
      {"it is rather slow", "rather", false},
      {"simply typed text", "simply", true},
      {"fairly paid staff", "fairly", true},
      {"fairly good", "fairly", false},
      {"but actually no", "actually", true},
      {"actually no", "actually", false},
      {"literally means this", "literally", true},
      {"virtually impossible", "virtually", true},
      {"practically everyone", "practically", true},
      {"practically done", "practically", false},
      {"very good", "very", false},
  };
  for (const auto& [text, word, meaningful] : cases) {
    EXPECT_EQ(meaningful_in(text, word), meaningful) << text;
  }
}

TEST(StyleContext, RedundancyReasonFollowsTheOmittedAndShorterWords) {
  struct Case {
    std::string_view shorter;
    std::string_view omitted;
    std::string_view begins;
  };
  // Both arguments matter: "gift" gets its own reason with "free" omitted, but the general one
  // when nothing is omitted.
  const Case cases[] = {
      {"gift", "free", "A gift normally means"},
      {"atm", "machine", "The abbreviation already includes"},
      {"planning", "in advance", "Planning already looks ahead."},
      {"join", "together", "The verb already describes bringing"},
      {"essential", "absolutely", "The adjective already expresses"},
      {"result", "end", "The noun already describes"},
      {"return", "back", "The verb can already carry"},
      {"plan", "", "The shorter wording retains"},
      {"gift", "", "The shorter wording retains"},
  };
  for (const auto& [shorter, omitted, begins] : cases) {
    EXPECT_TRUE(analysis::style_context::redundancy_reason(shorter, omitted).starts_with(begins)) << shorter << omitted;
  }
  // The table pins down just the openings, so this holds one reason to its whole wording.
  EXPECT_EQ(analysis::style_context::redundancy_reason("atm", "machine"),
            "The abbreviation already includes the meaning of the extra noun. Saying both can repeat the same "
            "information.");
}

}  // namespace
