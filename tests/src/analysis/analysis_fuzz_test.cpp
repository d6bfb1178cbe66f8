// The rule engine runs on every keystroke over whatever the writer has typed or pasted: it must never fail, and
// every range it reports must lie within the text on character boundaries, so that a fix can never split a
// character.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lib/unicode/utf8.h"
#include "src/analysis/analysis.h"
#include "src/document/syntax.h"

namespace {

using analysis::ByteRange;

// Takes the range as half open: an empty one passes, and so does an end equal to text.size(). The
// two ASSERTs come first because a failed ASSERT leaves this helper, so starts_char is not asked
// about an offset past the end. They do not stop the caller, which has to look at HasFailure
// itself.
void expect_on_boundaries(std::string_view text, ByteRange range, std::string_view what) {
  ASSERT_LE(range.start, range.end) << what;
  ASSERT_LE(range.end, text.size()) << what;
  EXPECT_TRUE(unicode::starts_char(text, range.start)) << what << " starts inside a character at " << range.start;
  EXPECT_TRUE(unicode::starts_char(text, range.end)) << what << " ends inside a character at " << range.end;
}

// Analyses the text as Markdown and as raw prose, and checks every range and counter of both results.
void expect_sound(const std::string& text, const std::vector<std::string>& terms = {"GitHub", "Wi-Fi"}) {
  // The lengths must match before the analysis runs: analyze falls back to the text itself when
  // the view has another length, so a wrong view would quietly test the raw text twice.
  const auto prose = document::parse(text).prose_view(text);
  ASSERT_EQ(prose.size(), text.size());
  for (const auto& view : {std::string_view(prose), std::string_view(text)}) {
    const auto result = analysis::analyze(text, view, terms);
    // The eight counters together must cover the findings once each. A kind that is counted twice,
    // or in no counter, moves the sum away from findings.size().
    std::uint64_t counted = result.hard_sentences + result.very_hard_sentences + result.adverbs_and_hedges +
                            result.passives + result.simpler_alternatives + result.weakeners + result.style_issues +
                            result.terms_to_fix;
    EXPECT_EQ(counted, result.findings.size());
    EXPECT_LE(result.letters, result.characters);
    for (const auto& finding : result.findings) {
      expect_on_boundaries(text, finding.range, "range");
      expect_on_boundaries(text, finding.context, "context");
      // Fix ranges need their own check because they can reach past the marked text, for instance
      // over the next letter when it becomes a capital.
      if (finding.fix) expect_on_boundaries(text, finding.fix->range, "fix");
      for (const auto& fix : finding.fixes) expect_on_boundaries(text, fix.range, "further fix");
      // HasFailure also sees failures recorded inside expect_on_boundaries. The text is printed
      // once, cut to 300 bytes because some inputs are hundreds of kilobytes long, and the first
      // bad finding ends the check.
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "in a text of " << text.size() << " bytes: " << text.substr(0, 300);
        return;
      }
    }
  }
}

// Pieces that exercise every rule, markup of every kind and broken UTF-8.
const std::vector<std::string> PIECES = {
    "a",
    "The",
    "the the",
    " ",
    "  ",
    "\t",
    "\n",
    "\r\n",
    "\n\n",
    ".",
    "...",
    "!!",
    "?!",
    "?",
    ",",
    ", ",
    "\"",
    "'",
    "’",
    "”",
    "“",
    "…",
    "(",
    ")",
    "[",
    "]",
    "|",
    "#",
    "$",
    "@",
    "*",
    "**",
    "_",
    "`",
    "```",
    "~",
    ">",
    "> ",
    "- ",
    "1. ",
    "\\",
    "-",
    "–",
    "—",
    "é",
    "ß",
    "İ",
    "Σ",
    "ΣΑΣ",
    "日本語",
    "𝐁𝐨𝐥𝐝",
    "ｗ",
    "Ⓐ",
    "ℍ",
    "𝚨",
    "🎉",
    "🔥 ",
    "❤️",
    "👩‍👩‍👧",
    "\u0301",
    "\u200d",
    "\ufe0f",
    "\xff",
    "\xc3",
    "\x80",
    "\xe2\x80",
    "\xf0\x9f\x8e",
    "in order to",
    "utilized",
    "ATM machine",
    "free gift",
    "WE ARE DONE",
    "#launchday",
    "[click here](x)",
    "[Your name]",
    "not just",
    "no fluff, no filler, just",
    "was written",
    "really",
    "Actually, ",
    "crucial",
    "seamlessly",
    "GitHub",
    "github's",
    "wi fi",
    "Thoughts?",
    "comment \"yes\"",
    "kind of",
    "rather",
    "made a decision",
    "|---|",
    "| a |",
    "![alt](x.png)",
    "<https://x.y>",
    "https://example.com",
    "---\ntitle: x\n---\n",
    "Mr.",
    "J.",
};

// Picks pieces with repetition and adds a space after about one in three, so neighbours often
// touch. Touching pieces can form something new: "\xc3" followed by "\x80" becomes the valid
// character À.
std::string random_text(std::mt19937& random, std::size_t pieces) {
  std::uniform_int_distribution<std::size_t> pick(0, PIECES.size() - 1);
  std::string text;
  for (std::size_t i = 0; i < pieces; ++i) {
    text += PIECES[pick(random)];
    if (random() % 3 == 0) text += ' ';
  }
  return text;
}

// The fixed seed makes a failing round repeatable. Each text has 1 to 120 pieces, and the loop
// stops at the first failure because an ASSERT in expect_sound ends only that call.
TEST(AnalysisFuzz, RandomTextsOfEveryKindGiveSoundRanges) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 400; ++round) {
    expect_sound(random_text(random, 1 + random() % 120));
    if (::testing::Test::HasFailure()) return;
  }
}

// Lengths run from 0 to 199, so empty texts occur too, and the bytes take any value including NUL.
TEST(AnalysisFuzz, RandomBytesGiveSoundRanges) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string text(random() % 200, '\0');
    for (auto& byte : text) byte = static_cast<char>(random() % 256);
    expect_sound(text);
    if (::testing::Test::HasFailure()) return;
  }
}

// Each text sets broken bytes against something a rule may mark, so a range that grows or shrinks
// by one character has to step over them correctly. "\xf0\x9f\x8e" is 🎉 without its last byte.
TEST(AnalysisFuzz, InvalidBytesAtTheEdgesOfRanges) {
  const std::string cases[] = {
      "the the\xc3",
      "\xff the the",
      "In order to\xe2\x80",
      "**\xff**bold",
      "[click here\xe2](x)",
      "WE ARE\xff DONE",
      "Wow!!\x80",
      "\xf0\x9f\x8e\xf0\x9f\x8e\xf0\x9f\x8e word",
      "#tag\xff #b #c #d #e",
      "word.\xc3 Next",
      "Github\xe2\x80\x99s",
      "Free gift\xff",
      "Actually,\xff it",
      "\xe2\x80\xa6\xe2\x80",
  };
  for (const auto& text : cases) expect_sound(text);
}

// Sizes at which recursion per nesting level or quadratic work would show as a crash or a very
// slow run. The first text alone holds 100,000 emoji of four bytes each.
TEST(AnalysisFuzz, HugeAndDeeplyNestedTexts) {
  expect_sound("Hi " + [] {
    std::string emoji;
    for (int i = 0; i < 100000; ++i) emoji += "🎉";
    return emoji;
  }());
  std::string long_sentence;
  for (int i = 0; i < 20000; ++i) long_sentence += i % 7 == 0 ? "really " : "word ";
  expect_sound(long_sentence);
  std::string quotes(500, '>');
  // Seven sentences inside 500 quote levels also reach the long paragraph rule, whose fix has to
  // repeat the quote marks.
  expect_sound(quotes + " deep. Really deep. Very deep. Truly deep. So deep. Six. Seven.");
  std::string emphasis;
  for (int i = 0; i < 300; ++i) emphasis += "*a **b ";
  expect_sound(emphasis);
  std::string list;
  // Item i is indented by 2i spaces, exactly where the content of the item before it starts, so
  // each item nests one level deeper.
  for (int i = 0; i < 200; ++i) list += std::string(static_cast<std::size_t>(i) * 2, ' ') + "- We go\n";
  expect_sound(list);
  std::string brackets(20000, '[');
  expect_sound(brackets + " click here](x) [" + std::string(5000, ']'));
}

// "short" has 5 bytes and the text 21. The finding at 3 to 11, "utilized", can only come from
// reading the text, since the view does not hold that word.
TEST(AnalysisFuzz, AProseViewOfAnotherLengthReadsTheTextItself) {
  const std::string text = "We utilized the tool.";
  const auto result = analysis::analyze(text, "short", {});
  ASSERT_EQ(result.findings.size(), 1u);
  EXPECT_EQ(result.findings[0].range, (ByteRange{3, 11}));
}

}  // namespace
