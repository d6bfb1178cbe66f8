/*
 * Checks the phrase dictionary against the tables it is built from. The rows of the tables are
 * counted first, then the entries that reach the map, where some phrases are left out because
 * other rules find them. Lookups go by a phrase's first word and then by its joined words and
 * kind, since one phrase can stand under several kinds. The remaining checks cover how phrases are
 * split into words and gaps, and the order of entries under one key.
 */
#include "src/analysis/words/dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "src/analysis/words/dictionary_table.h"

namespace {

using analysis::DICTIONARY;
using analysis::DictionaryEntry;
using analysis::Kind;

struct Count {
  std::size_t phrases = 0;
  std::size_t with_replacements = 0;
  // Lets EXPECT_EQ compare whole counts, also inside the pairs of a vector.
  bool operator==(const Count&) const = default;
};

// Joins with single spaces whatever the entry's gaps are, so a phrase written "ever-changing
// landscape" is looked up as "ever changing landscape". An empty list gives an empty string.
std::string joined(const std::vector<std::string>& words) {
  std::string phrase;
  for (const auto& word : words) phrase += (phrase.empty() ? "" : " ") + word;
  return phrase;
}

// Answers the first entry with this phrase and kind, or null. The pointer leads into the
// dictionary itself, so the caller doesn't own it.
const DictionaryEntry* find_entry(std::string_view phrase, Kind kind) {
  // The map's key is the first word. With no space in the phrase, find gives npos and substr keeps
  // the whole of it.
  const auto entries = DICTIONARY->find(phrase.substr(0, phrase.find(' ')));
  if (entries == DICTIONARY->end()) return nullptr;
  for (const auto& entry : entries->second) {
    if (joined(entry.words) == phrase && entry.kind == kind) return &entry;
  }
  return nullptr;
}

TEST(Dictionary, FamiliesHoldEveryRowOfTheirTables) {
  // The order of the families is checked too, since the vectors are compared element by element.
  const std::vector<std::pair<Kind, Count>> expected = {
      {Kind::SimplerAlternative, {190, 188}}, {Kind::Qualifier, {37, 0}},      {Kind::RedundantPhrase, {161, 161}},
      {Kind::StockPhrase, {113, 33}},         {Kind::EngagementBait, {60, 0}}, {Kind::LeftoverText, {14, 5}},
      {Kind::VagueLinkText, {1, 0}},          {Kind::Cliche, {777, 0}},        {Kind::Buzzword, {120, 0}},
      {Kind::VaguePhrase, {18, 0}},
  };
  std::vector<std::pair<Kind, Count>> counted;
  for (const auto& family : analysis::dictionary_families()) {
    Count count{family.rows.size(), 0};
    for (const auto& row : family.rows) count.with_replacements += row.replacements.empty() ? 0 : 1;
    counted.emplace_back(family.kind, count);
  }
  EXPECT_EQ(counted, expected);
}

TEST(Dictionary, LeavesOutWhatTheLexiconAndTheWordRulesFind) {
  std::map<Kind, Count> counts;
  std::size_t total = 0;
  for (const auto& [key, entries] : *DICTIONARY) {
    for (const auto& entry : entries) {
      EXPECT_EQ(entry.words.front(), key);
      ++total;
      // The map's operator[] starts a kind not seen before at zero.
      ++counts[entry.kind].phrases;
      if (!entry.replacements.empty()) ++counts[entry.kind].with_replacements;
    }
  }
  // The tables hold 1491 rows; taking away three simpler alternatives and eight qualifiers leaves
  // 1480.
  EXPECT_EQ(total, 1480u);
  // Simpler alternatives lose "not certain", "not many" and "not often"; qualifiers lose eight.
  EXPECT_EQ(counts[Kind::SimplerAlternative], (Count{187, 185}));
  EXPECT_EQ(counts[Kind::Qualifier], (Count{29, 0}));
  EXPECT_EQ(counts[Kind::RedundantPhrase], (Count{161, 161}));
  EXPECT_EQ(counts[Kind::StockPhrase], (Count{113, 33}));
  EXPECT_EQ(counts[Kind::Cliche], (Count{777, 0}));

  for (const auto phrase : {"not many", "not often", "not certain"}) {
    EXPECT_EQ(find_entry(phrase, Kind::SimplerAlternative), nullptr) << phrase;
  }
  EXPECT_NE(find_entry("not unless", Kind::SimplerAlternative), nullptr);
  for (const auto phrase :
       {"just", "maybe", "perhaps", "possibly", "i think", "i believe", "i feel", "in my opinion"}) {
    EXPECT_EQ(find_entry(phrase, Kind::Qualifier), nullptr) << phrase;
  }
  // Leaving out "i think" does not take this longer phrase with it: the match is on whole phrases.
  EXPECT_NE(find_entry("i don't think", Kind::Qualifier), nullptr);
  EXPECT_NE(find_entry("i might", Kind::Qualifier), nullptr);
}

TEST(Dictionary, SplitsPhrasesIntoLowerCaseWordsAndTheGapsBetweenThem) {
  struct Case {
    std::string_view key;
    Kind kind;
    std::vector<std::string> words;
    std::vector<std::string> gaps;
    std::vector<std::string_view> replacements;
  };
  // An entry has one gap fewer than it has words, so a single word has none. Gaps keep
  // punctuation: a hyphen, a comma with its space, or a space with an opening quote. Words are in
  // lower case, but a replacement keeps its capitals, as "ATM" does.
  const Case cases[] = {
      {"comment", Kind::EngagementBait, {"comment", "yes"}, {" \""}, {}},
      {"atm", Kind::RedundantPhrase, {"atm", "machine"}, {" "}, {"ATM"}},
      {"b2b", Kind::Buzzword, {"b2b"}, {}, {}},
      {"ever", Kind::StockPhrase, {"ever", "changing", "landscape"}, {"-", " "}, {}},
      {"like", Kind::EngagementBait, {"like", "comment", "and", "share"}, {", ", ", ", " "}, {}},
      {"here's", Kind::StockPhrase, {"here's", "the", "kicker"}, {" ", " "}, {}},
      {"will", Kind::Cliche, {"will", "wonders", "never", "cease"}, {" ", " ", " "}, {}},
      {"a", Kind::SimplerAlternative, {"a", "number", "of"}, {" ", " "}, {"many", "some"}},
      {"implement", Kind::SimplerAlternative, {"implement"}, {}, {"carry out", "build", "put in place"}},
      {"incumbent", Kind::SimplerAlternative, {"incumbent", "upon"}, {" "}, {}},
      {"as", Kind::LeftoverText, {"as", "a", "large", "language", "model"}, {" ", " ", " ", " "}, {"omit"}},
  };
  for (const auto& c : cases) {
    const auto* entry = find_entry(joined(c.words), c.kind);
    // An assertion that ends the test, because the pointer is followed right after it.
    ASSERT_NE(entry, nullptr) << joined(c.words);
    EXPECT_EQ(entry->words, c.words);
    EXPECT_EQ(entry->gaps, c.gaps) << joined(c.words);
    EXPECT_EQ(entry->replacements, c.replacements) << joined(c.words);
    EXPECT_EQ(entry->words.front(), c.key);
  }
}

TEST(Dictionary, ListsPutLongerPhrasesFirstAndKeepTableOrderOtherwise) {
  for (const auto& [key, entries] : *DICTIONARY) {
    // Comparing neighbours is enough to show that the word counts never rise along the list.
    for (std::size_t i = 1; i < entries.size(); ++i) {
      EXPECT_GE(entries[i - 1].words.size(), entries[i].words.size()) << key;
    }
  }
  std::vector<std::string> in;
  for (const auto& entry : DICTIONARY->at("in")) in.push_back(joined(entry.words));
  // Guards begin() + 5 below.
  ASSERT_GE(in.size(), 5u);
  // The first phrase has six words and the next four have five, so among those four the order is
  // the table's.
  EXPECT_EQ(std::vector(in.begin(), in.begin() + 5),
            (std::vector<std::string>{"in light of the fact that", "in today's ever changing world",
                                      "in today's fast paced world", "in the nick of time", "in the thick of it"}));
  // Gives a phrase's position in the list, or in.size() when it is absent.
  const auto at = [&in](std::string_view phrase) { return std::ranges::find(in, phrase) - in.begin(); };
  // Three words come before two; the two-word phrases of the next check are a tie that table order
  // settles.
  EXPECT_LT(at("in order to"), at("in addition"));
  EXPECT_LT(at("in addition"), at("in between"));

  // A stock phrase that is also a cliché: the stock entry was inserted first and stays first.
  std::vector<Kind> needless;
  for (const auto& entry : DICTIONARY->at("needless")) {
    if (joined(entry.words) == "needless to say") needless.push_back(entry.kind);
  }
  EXPECT_EQ(needless, (std::vector{Kind::StockPhrase, Kind::Cliche}));

  // Phrases listed twice are stored twice.
  const auto& loose = DICTIONARY->at("loose");
  EXPECT_EQ(std::ranges::count_if(loose, [](const auto& e) { return joined(e.words) == "loose cannon"; }), 2);
}

}  // namespace
