// A check that reuses the last answer outside the changed lines answers as a check of the whole text does.
#include "bridge/check_memo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bridge/spell_checker.h"

namespace {

using keldo_bridge::CheckMemo;
using keldo_bridge::SpellChecker;
using keldo_text::ByteRange;

// The path has no extension; tests that need this dictionary are skipped where it cannot be
// opened.
const char* const EN_US = "/usr/share/hunspell/en_US";

// Pieces that meet at line breaks in every way the word rules care about: apostrophes and full stops inside
// words, combining marks and emoji after a line feed, carriage returns, stray bytes, scripts no dictionary covers.
const std::vector<std::string> PIECES = {
    "the",    "writer", "teh",  "recieve", "café", "naive", "it’s", "don't", "zorblat", "U.S.", "3.14",
    " ",      " ",      ", ",   ". ",      "'",    "’",     "-",    "\n",    "\n\n",    "\r\n", "\r",
    "\u0301", "🎉",      "سلام", "\xFF",    "e",    "wrold", "ing",  "# ",    "*",       "_",    "\t",
};

struct Checker {
  std::unique_ptr<SpellChecker> checker;
  CheckMemo::Check check() {
    // The returned function captures `this`, so the Checker must outlive it and must not be moved
    // in the meantime.
    return [this](std::string_view text) { return checker->misspelt(text); };
  }
};

Checker open(const std::vector<std::string>& learned = {}) {
  auto opened = SpellChecker::open({EN_US}, learned);
  // A failed open gives a Checker with a null pointer, which callers must test before they use it.
  if (!opened) return {};
  return {std::move(*opened)};
}

TEST(CheckMemo, AnyEditsAnswerAsTheWholeCheck) {
  Checker english = open();
  if (!english.checker) GTEST_SKIP() << "no en_US dictionary";
  // A fixed seed repeats the same edits on every run, so the run and edit numbers in a failure
  // message lead back to the same text.
  std::mt19937 random(45);
  // Gives 0 to n - 1, so n must be at least 1. Passing the size plus one below makes the end of
  // the text a possible position and keeps an empty text valid.
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int run = 0; run < 20; ++run) {
    // One memo lives through all sixty edits, so each answer builds on the one before and a wrong
    // reuse can surface later.
    CheckMemo memo;
    std::string text;
    for (int edit = 0; edit < 60; ++edit) {
      const std::size_t at = below(text.size() + 1);
      // Every fourth run removes up to 39 bytes, enough to swallow whole lines; the others remove
      // up to 5. Offsets are bytes, so an edit may also split a character.
      const std::size_t removed = std::min(text.size() - at, below(run % 4 == 0 ? 40 : 6));
      std::string inserted;
      // The first ten edits add up to 29 pieces to build up a text, later ones at most 3, so that
      // most of it stays unchanged.
      for (std::size_t piece = below(edit < 10 ? 30 : 4); piece > 0; --piece) inserted += PIECES[below(PIECES.size())];
      text.replace(at, removed, inserted);
      ASSERT_EQ(memo.misspelt(text, 0, english.check()), english.checker->misspelt(text))
          << "run " << run << ", edit " << edit << ", text \"" << text << "\"";
    }
  }
}

TEST(CheckMemo, ChecksOnlyTheChangedLinesAndEverythingUnderAnotherDictionary) {
  Checker english = open();
  if (!english.checker) GTEST_SKIP() << "no en_US dictionary";
  Checker learned = open({"zorblat"});
  // Records each text that really reaches the spell checker, which shows what the memo reused.
  std::vector<std::string> asked;
  auto counting = [&](Checker& checker) -> CheckMemo::Check {
    return [&](std::string_view text) {
      asked.emplace_back(text);
      return checker.checker->misspelt(text);
    };
  };
  CheckMemo memo;
  const std::string text = "teh first line\nzorblat in the middle\nlast wrold";
  // Fills the memo for the cases below. The first line takes 14 bytes and its line feed one, so
  // "zorblat" starts at 15.
  EXPECT_EQ(memo.misspelt(text, 0, counting(english)), (std::vector<ByteRange>{{0, 3}, {15, 22}, {42, 47}}));
  // The order matters, as each case meets the memo left by the one before. The same text again
  // asks for nothing. An "x" at the front asks for the first line only and moves the later answers
  // by one, {15, 22} to {16, 23}. A new dictionary number asks for the whole text, even though the
  // text is the same.
  const struct {
    std::string text;
    std::uint64_t dictionary;
    Checker* checker;
    std::string asked;
    std::vector<ByteRange> misspelt;
  } cases[] = {
      {"teh first line\nzorblat in teh middle\nlast wrold",
       0,
       &english,
       "zorblat in teh middle\n",
       {{0, 3}, {15, 22}, {26, 29}, {42, 47}}},
      {"teh first line\nzorblat in teh middle\nlast wrold", 0, &english, "", {{0, 3}, {15, 22}, {26, 29}, {42, 47}}},
      {"xteh first line\nzorblat in teh middle\nlast wrold",
       0,
       &english,
       "xteh first line\n",
       {{0, 4}, {16, 23}, {27, 30}, {43, 48}}},
      {"xteh first line\nzorblat in teh middle\nlast wrold",
       1,
       &learned,
       "xteh first line\nzorblat in teh middle\nlast wrold",
       {{0, 4}, {27, 30}, {43, 48}}},
      {"xteh first linelast wrold", 1, &learned, "xteh first linelast wrold", {{0, 4}, {11, 19}, {20, 25}}},
  };
  for (const auto& c : cases) {
    asked.clear();
    EXPECT_EQ(memo.misspelt(c.text, c.dictionary, counting(*c.checker)), c.misspelt) << c.text;
    // An empty expectation stands for no check at all; otherwise the first text asked for is
    // compared.
    EXPECT_EQ(asked.empty() ? std::string() : asked.front(), c.asked) << c.text;
  }
}

}  // namespace
