/*
 * Checks the word lists and phrases of the lexicon and the small functions that decide whether a
 * match counts. Phrases are grouped under their first word, and an entry holds a kind, perhaps a
 * replacement, and a condition. Such a condition looks at the words before and after the match,
 * which keeps "rather" and "kind of" from being reported where they don't soften anything. Nouns
 * that name actions are recognised separately, by list or by ending.
 */
#include "src/analysis/words/lexicon.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using analysis::Kind;
using analysis::LEXICON;

// The iterators point to C strings and can't themselves become strings, so the braces choose the
// vector's range constructor and copy each literal.
std::vector<std::string> words(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

TEST(Lexicon, HoldsEveryPhraseAndWordOfItsTables) {
  struct Count {
    std::size_t phrases = 0;
    std::size_t with_replacement = 0;
  };
  std::map<Kind, Count> counts;
  for (const auto& [key, entries] : LEXICON->phrases) {
    for (const auto& entry : entries) {
      EXPECT_EQ(entry.words.front(), key);
      ++counts[entry.kind].phrases;
      // The replacement is optional, so this tests whether there is one, not what it says.
      if (entry.replacement) ++counts[entry.kind].with_replacement;
    }
  }
  EXPECT_EQ(counts[Kind::NegativePhrase].phrases, 19u);
  EXPECT_EQ(counts[Kind::NegativePhrase].with_replacement, 17u);
  EXPECT_EQ(counts[Kind::WeakVerb].phrases, 10u);
  EXPECT_EQ(counts[Kind::WeakVerb].with_replacement, 5u);
  EXPECT_EQ(counts[Kind::HiddenAction].phrases, 4u);
  EXPECT_EQ(counts[Kind::HiddenAction].with_replacement, 4u);
  EXPECT_EQ(counts[Kind::Qualifier].phrases, 23u);
  EXPECT_EQ(counts[Kind::Qualifier].with_replacement, 0u);
  // The lookups above would insert a kind that was missing, so a size of four shows that no fifth
  // kind is present.
  EXPECT_EQ(counts.size(), 4u);

  EXPECT_EQ(LEXICON->not_adverbs.size(), 175u);
  EXPECT_EQ(LEXICON->participles.size(), 101u);
  EXPECT_EQ(LEXICON->ed_adjectives.size(), 22u);
  EXPECT_EQ(LEXICON->light_verbs.size(), 30u);
  EXPECT_EQ(LEXICON->not_actions.size(), 44u);
  EXPECT_EQ(LEXICON->ai_words.size(), 34u);
  EXPECT_TRUE(LEXICON->not_adverbs.contains(std::string("family")));
  EXPECT_TRUE(LEXICON->participles.contains("written"));
  EXPECT_TRUE(LEXICON->ed_adjectives.contains("tired"));
  EXPECT_TRUE(LEXICON->light_verbs.contains("conducted"));
  EXPECT_TRUE(LEXICON->ai_words.contains("meticulously"));
}

TEST(Lexicon, PhrasesKeepTableOrderUnderTheirFirstWord) {
  std::vector<std::string> under_not;
  for (const auto& entry : LEXICON->phrases.at("not")) {
    std::string phrase;
    for (const auto word : entry.words) phrase += (phrase.empty() ? "" : " ") + std::string(word);
    // The arrow appears just for entries with a replacement, so one string checks the phrase, its
    // replacement and its place in the list.
    under_not.push_back(phrase + (entry.replacement ? " → " + std::string(*entry.replacement) : ""));
  }
  // "not many", "not often" and "not certain" stand here, the three phrases that the dictionary's
  // own test expects to be left out there.
  EXPECT_EQ(under_not,
            words({"not able → unable", "not possible → impossible", "not many → few", "not often", "not the same",
                   "not sure → unsure", "not certain → uncertain", "not honest → dishonest", "not on time → late"}));

  const auto& did = LEXICON->phrases.at("did");
  // Ends the test on a wrong size, before did[0] is read.
  ASSERT_EQ(did.size(), 3u);
  EXPECT_EQ(did[0].words, (std::vector<std::string_view>{"did", "not", "remember"}));
  EXPECT_EQ(did[0].replacement, "forgot");
  EXPECT_EQ(did[0].kind, Kind::NegativePhrase);

  const auto& theres = LEXICON->phrases.at("there's");
  ASSERT_EQ(theres.size(), 1u);
  EXPECT_EQ(theres[0].words.size(), 1u);
  EXPECT_EQ(theres[0].kind, Kind::WeakVerb);
  EXPECT_EQ(LEXICON->phrases.at("making")[0].replacement, "using");
  // Conditions are plain function pointers, so comparing addresses shows which one an entry uses.
  EXPECT_EQ(LEXICON->phrases.at("kind")[0].condition, &analysis::hedges);
}

TEST(Lexicon, HedgesSkipRatherAndKindOfWhereTheyDoNotHedge) {
  struct Case {
    // The words before the match, nearest last; empty at the start of a text.
    std::vector<std::string> before;
    // The words from the match onwards, so the phrase itself comes first.
    std::vector<std::string> rest;
    std::vector<std::string_view> entry;
    bool hedges;
  };
  // "would", or a word ending in "'d", right before "rather" makes it a preference, and "than"
  // after it makes it a comparison. "kind of" and "sort of" name a type after "this" or "the",
  // even with an adjective between, as in "a new sort of tool"; "new" alone is not enough. Other
  // phrases hedge whatever precedes them, so "would" before "i think" changes nothing.
  const Case cases[] = {
      {words({"i", "would"}), words({"rather", "wait"}), {"rather"}, false},
      {words({"i'd"}), words({"rather", "wait"}), {"rather"}, false},
      {words({"'d"}), words({"rather", "wait"}), {"rather"}, false},
      {words({"d"}), words({"rather", "wait"}), {"rather"}, true},
      {words({"it", "is"}), words({"rather", "slow"}), {"rather"}, true},
      {{}, words({"rather", "than", "waiting"}), {"rather"}, false},
      {words({"more"}), words({"rather", "than"}), {"rather"}, false},
      {{}, words({"rather", "slow"}), {"rather"}, true},
      {{}, words({"rather"}), {"rather"}, true},
      {words({"this"}), words({"kind", "of", "problem"}), {"kind", "of"}, false},
      {words({"a", "new"}), words({"sort", "of", "tool"}), {"sort", "of"}, false},
      {words({"the"}), words({"kind", "of", "person"}), {"kind", "of"}, false},
      {words({"it", "is"}), words({"kind", "of", "slow"}), {"kind", "of"}, true},
      {words({"new"}), words({"kind", "of", "slow"}), {"kind", "of"}, true},
      {{}, words({"kind", "of", "slow"}), {"kind", "of"}, true},
      {words({"the"}), words({"maybe"}), {"maybe"}, true},
      {words({"i", "would"}), words({"i", "think"}), {"i", "think"}, true},
  };
  for (const auto& [before, rest, entry, expected] : cases) {
    EXPECT_EQ(analysis::hedges(before, rest, entry), expected) << rest.front() << " after " << before.size();
  }
  // The condition that holds without looking at any words.
  EXPECT_TRUE(analysis::always({}, {}, {}));
}

TEST(Lexicon, ActionNounsByListOrByEnding) {
  struct Case {
    std::string_view word;
    bool action_noun;
    // Looks at the word as it stands, so a plural fails here even where the noun check, which cuts
    // the plural first, succeeds: "decisions" gives true and false.
    bool action_ending;
  };
  const Case cases[] = {
      {"decisions", true, false},                                // plural cut first, then the ending
      {"decision", true, true},      {"analysis", true, false},  // listed; the final "s" after "i" stays
      {"reviews", true, false},                                  // plural cut, listed
      {"statement", true, true},     {"mission", false, false},  // names no action
      {"sentence", false, false},    {"motion", false, false},   // too short for an ending
      {"process", false, false},                                 // "ss": nothing is cut
      {"improvements", true, false}, {"s", false, false},
  };
  for (const auto& [word, action_noun, action_ending] : cases) {
    EXPECT_EQ(analysis::is_action_noun(word), action_noun) << word;
    EXPECT_EQ(analysis::has_action_ending(word), action_ending) << word;
  }
}

}  // namespace
