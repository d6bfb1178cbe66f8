/*
 * Checks how English word forms are taken apart and built. One direction proposes base forms for
 * an inflected word, each with the ending that was cut, and tells which ending links a word to a
 * given base. The other builds a form from a base and an ending, with irregular verbs, spelling
 * changes and consonant doubling. Where no form or match exists, the functions answer with an
 * empty list, an empty string or no value.
 */
#include "src/analysis/words/inflect.h"

#include <gtest/gtest.h>

namespace {

using analysis::inflect::Ending;
using analysis::inflect::Stem;

TEST(Inflect, StemsListsCandidateBaseFormsInRuleOrder) {
  struct Case {
    std::string_view word;
    // Compared in order, which matters because the ending of a word is that of the first candidate
    // equal to the base.
    std::vector<Stem> stems;
  };
  // "flies" shows three cuts: "ies" turned into "y" gives "fly", cutting "es" gives "fli", and
  // cutting "s" gives "flie". "stopped" loses "d", then "ed", and then one of the doubled letters.
  // The candidates need not be real words; they are guesses to compare with a known base.
  const Case cases[] = {
      {"flies", {{"fly", Ending::S}, {"fli", Ending::S}, {"flie", Ending::S}}},
      {"stopped", {{"stoppe", Ending::Ed}, {"stopp", Ending::Ed}, {"stop", Ending::Ed}}},
      {"running", {{"runn", Ending::Ing}, {"runne", Ending::Ing}, {"run", Ending::Ing}}},
      {"making", {{"mak", Ending::Ing}, {"make", Ending::Ing}}},
      {"tried", {{"try", Ending::Ed}, {"trie", Ending::Ed}, {"tri", Ending::Ed}}},
      // "us" from the "es" rule is too short.
      {"uses", {{"use", Ending::S}}},
      {"is", {}},
      {"pass", {}},
      // A cut part that is not all letters proposes nothing.
      {"it's", {}},
      {"co-opted", {}},
      {"3rds", {}},
      // Characters are counted, not bytes: "é" and "ée" are too short although they take three bytes or more.
      {"ées", {}},
      {"naïves", {{"naïv", Ending::S}, {"naïve", Ending::S}}},
      {"", {}},
  };
  for (const auto& [word, expected] : cases) EXPECT_EQ(analysis::inflect::stems(word), expected) << word;
}

TEST(Inflect, UndoubleDropsOneOfTwoEqualLastCharacters) {
  struct Case {
    std::string_view base;
    std::optional<std::string_view> undoubled;
  };
  // The drop is by character: "straßß" loses the two bytes of one "ß". A single character or an
  // empty text has no pair to compare.
  const Case cases[] = {
      {"stopp", "stop"},
      {"ss", "s"},
      {"straßß", "straß"},
      {"stop", std::nullopt},
      {"a", std::nullopt},
      {"", std::nullopt},
      // Two different invalid bytes both read as U+FFFD but are not the same character.
      {"ab\xff\xfe", std::nullopt},
  };
  for (const auto& [base, undoubled] : cases) EXPECT_EQ(analysis::inflect::stems::undouble(base), undoubled) << base;
}

TEST(Inflect, EndingOfFindsTheEndingOfTheFirstMatchingCandidate) {
  struct Case {
    std::string_view word;
    std::string_view base;
    std::optional<Ending> ending;
  };
  // "tried" matches through its first candidate, "try". A word equal to its base has no ending, so
  // "make" with "make" gives no value.
  const Case cases[] = {
      {"tried", "try", Ending::Ed},
      {"utilized", "utilize", Ending::Ed},
      {"commenced", "commence", Ending::Ed},
      {"flies", "fly", Ending::S},
      {"running", "run", Ending::Ing},
      // Irregular forms are not derived.
      {"made", "make", std::nullopt},
      {"make", "make", std::nullopt},
      {"went", "go", std::nullopt},
  };
  for (const auto& [word, base, ending] : cases) EXPECT_EQ(analysis::inflect::ending_of(word, base), ending) << word;
}

TEST(Inflect, InflectGivesTheFormWithAnEnding) {
  struct Case {
    std::string_view base;
    Ending ending;
    // Tells the past participle from the past tense: "go" with Ed gives "went" without it and
    // "gone" with it.
    bool participle;
    // No value where the word takes no such form, as with "should" and "with".
    std::optional<std::string> form;
  };
  // Beyond the irregular verbs, the rows fix the spelling rules: "es" after x, ch, sh and z; "ies"
  // for a y after a consonant, but "plays" after a vowel; a final e dropped in "making" but kept
  // in "seeing"; and "ie" turned into "y" in "lying".
  const Case cases[] = {
      {"have", Ending::S, false, "has"},
      {"have", Ending::Ing, false, "having"},
      {"go", Ending::Ed, false, "went"},
      {"go", Ending::Ed, true, "gone"},
      {"go", Ending::S, false, "goes"},
      {"begin", Ending::Ed, true, "begun"},
      {"fix", Ending::S, false, "fixes"},
      {"watch", Ending::S, false, "watches"},
      {"wish", Ending::S, false, "wishes"},
      {"buzz", Ending::S, false, "buzzes"},
      {"carry", Ending::S, false, "carries"},
      {"play", Ending::S, false, "plays"},
      {"make", Ending::S, false, "makes"},
      {"try", Ending::Ed, false, "tried"},
      {"stop", Ending::Ed, false, "stopped"},
      {"stop", Ending::Ing, false, "stopping"},
      {"visit", Ending::Ed, false, "visited"},
      {"fix", Ending::Ed, false, "fixed"},
      {"utilize", Ending::Ed, true, "utilized"},
      {"make", Ending::Ing, false, "making"},
      {"lie", Ending::Ing, false, "lying"},
      {"see", Ending::Ing, false, "seeing"},
      {"should", Ending::S, false, std::nullopt},
      {"should", Ending::Ed, true, std::nullopt},
      {"should", Ending::Ing, false, std::nullopt},
      {"with", Ending::Ing, false, std::nullopt},
  };
  for (const auto& [base, ending, participle, form] : cases) {
    // The participle flag is not printed, so the two rows of "go" with Ed share one message.
    EXPECT_EQ(analysis::inflect::inflect(base, ending, participle), form) << base << ' ' << static_cast<int>(ending);
  }
}

TEST(Inflect, DoubledRepeatsTheFinalConsonantAfterOneVowel) {
  struct Case {
    std::string_view base;
    // The letter to put between base and ending, as in "stop" + "p" + "ed"; empty when nothing is
    // doubled.
    std::string_view letter;
  };
  const Case cases[] = {
      {"stop", "p"}, {"run", "n"}, {"plan", "n"}, {"visit", ""},  // two vowel letters
      {"fix", ""},                                                // x, w and y are never doubled
      {"show", ""},  {"stay", ""}, {"go", ""},                    // fewer than three characters
      {"help", ""},                                               // the consonant is not right after the vowel
      {"ski", ""},                                                // ends in a vowel
  };
  for (const auto& [base, letter] : cases) EXPECT_EQ(analysis::inflect::doubled(base), letter) << base;
}

}  // namespace
