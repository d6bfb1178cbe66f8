/*
 * Checks which byte ranges are marked as changed when a rewrite is shown beside its original.
 * Fixed examples pin down the exact ranges on the old and the new side, and a randomised test
 * checks what must hold for other texts: the ranges are well formed, and the words outside them
 * are the same on both sides. The kind of request decides whether there is a comparison at all,
 * and a time limit may make the result coarser but not wrong.
 */
#include "src/rewrite/changes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "lib/unicode/word.h"
#include "src/editing/request.h"

namespace {

using editing::EditKind;
using keldo_text::ByteRange;
using rewrite::Changes;

// The before text goes in as the request's text; input, model and terms are left empty.
Changes changes(EditKind kind, std::string_view before, std::string_view after) {
  const editing::Request request(kind, before, nlohmann::ordered_json::object(), nullptr, {});
  return Changes::for_request(request, after);
}

// Ranges are byte offsets with the end excluded. Neighbouring changed words merge into one range
// that includes the space between them: removing "two three" gives 4..13, not two ranges.
// Differences in spacing alone mark nothing, and neither does an empty new text.
TEST(Changes, MarkChangedWordsOnEachSide) {
  struct Case {
    std::string_view before, after;
    Changes expected;
  };
  // An accented é takes two bytes, so "café" is 0..5 and "thé" is 0..4. Where "p a a a q" loses
  // two of its a's, the first is matched and the other two are marked together as 4..7.
  const Case cases[] = {
      {"Nothing changed here.", "Nothing changed here.", {}},
      {"Only  the spacing\nchanged.", "Only the spacing changed.", {}},
      {"The quick fox runs.", "The fast fox runs.", {{{4, 9}}, {{4, 8}}}},
      {"It works.", "It works!", {{{8, 9}}, {{8, 9}}}},
      {"one two three four", "one four", {{{4, 13}}, {}}},
      {"one four", "one two three four", {{}, {{4, 13}}}},
      {"a b c d", "a x y d", {{{2, 5}}, {{2, 5}}}},
      {"caf\u00E9 au lait", "th\u00E9 au lait", {{{0, 5}}, {{0, 4}}}},
      {"Keep this. Drop that.", "Keep this.", {{{11, 21}}, {}}},
      {"p a a a q", "p a q", {{{4, 7}}, {}}},  // the two deleted a's meet
      {"Some text.", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(changes(EditKind::Polish, c.before, c.after), c.expected) << c.before << " -> " << c.after;
  }
}

// Continued writing is new from end to end, so all of it is marked and the text before it is left
// alone. The kinds in the loop mark nothing, even though the two texts differ.
TEST(Changes, DependOnTheKindOfRequest) {
  EXPECT_EQ(changes(EditKind::ContinueWriting, "Whatever came before.", "Then"), (Changes{{}, {{0, 4}}}));
  EXPECT_EQ(changes(EditKind::ContinueWriting, "", ""), Changes{});
  for (EditKind kind : {EditKind::FindSynonyms, EditKind::DocumentFeedback, EditKind::WritingFeedback,
                        EditKind::CheckWriting, EditKind::ExplainChanges}) {
    EXPECT_EQ(changes(kind, "One text.", "Another text."), Changes{}) << static_cast<int>(kind);
  }
}

TEST(Changes, ACutShortDiffMarksMoreButStaysCorrect) {
  EXPECT_EQ(rewrite::word_changes("a b c d e", "a x c y e", std::chrono::seconds(1)),
            (Changes{{{2, 3}, {6, 7}}, {{2, 3}, {6, 7}}}));
  // A negative limit has run out before the comparison starts. The common "a" and "e" at the ends
  // are still recognised, but everything between them becomes one range, 2..7, which takes in the
  // unchanged "c".
  EXPECT_EQ(rewrite::word_changes("a b c d e", "a x c y e", std::chrono::seconds(-1)), (Changes{{{2, 7}}, {{2, 7}}}));
}

// The words of `text` outside `ranges`, in order; and every range starts and ends on a character boundary, at a
// non-space character, in ascending order without overlap.
std::vector<std::string_view> words_outside(std::string_view text, const std::vector<ByteRange>& ranges) {
  std::size_t previous_end = 0;
  for (const ByteRange& r : ranges) {
    EXPECT_LT(r.start, r.end);
    // Ranges may touch but not overlap. The walk further down relies on this order, since it goes
    // through ranges and words once, side by side.
    EXPECT_LE(previous_end, r.start);
    EXPECT_LE(r.end, text.size());
    EXPECT_TRUE(unicode::starts_char(text, r.start) && unicode::starts_char(text, r.end)) << r.start << ".." << r.end;
    EXPECT_FALSE(unicode::is_white_space(unicode::decode(text, r.start).code_point));
    EXPECT_FALSE(unicode::is_white_space(unicode::decode_before(text, r.end).code_point));
    previous_end = r.end;
  }
  std::vector<std::string_view> words;
  auto range = ranges.begin();
  for (const unicode::WordSegment& s : unicode::WordSegments(text)) {
    // Spacing is not treated as a change, so it must not count as a difference between the two
    // sides either.
    if (s.kind == unicode::WordKind::Space) continue;
    while (range != ranges.end() && range->end <= s.start) ++range;
    // A word is left out only if a range covers all of it. One that is cut by a range stays in the
    // list, so the comparison can expose the cut.
    const bool inside = range != ranges.end() && range->start <= s.start && s.end <= range->end;
    if (!inside) words.push_back(text.substr(s.start, s.end - s.start));
  }
  return words;
}

TEST(Changes, RangesNeverSplitACharacterAndLeaveTheSameWordsOnBothSides) {
  // Chosen for awkward boundaries: multi-byte letters, a combining accent, a flag made of two code
  // points, a no-break space, a line break, and a lone byte that is not valid UTF-8.
  const std::vector<std::string> vocabulary{"caf\u00E9",   "na\u00EFve", "\u65E5\u672C\u8A9E",
                                            "\U0001F389",  "e\u0301",    "word",
                                            ",",           ".",          "\u201C",
                                            "it\u2019s",   "\u00A0",     "\n",
                                            "Stra\u00DFe", "\xFF",       "x\U0001F1E9\U0001F1EA",
                                            "3.5"};
  // A fixed seed, so a round that fails will fail again on the next run.
  std::mt19937 random(29);
  const auto pick = [&] { return vocabulary[random() % vocabulary.size()]; };
  const auto sentence = [&](std::size_t words) {
    std::string text;
    // About one entry in four gets no space after it, so entries run together and form words that
    // are not in the list.
    for (std::size_t i = 0; i < words; ++i) text += pick() + (random() % 4 ? " " : "");
    return text;
  };
  for (int round = 0; round < 500; ++round) {
    const std::string before = sentence(random() % 40);
    std::string after;
    for (const unicode::WordSegment& s : unicode::WordSegments(before)) {
      const std::string_view piece = std::string_view(before).substr(s.start, s.end - s.start);
      // On average, of eight pieces one is dropped, one replaced, one followed by an insertion and
      // five kept. Enough stays in common for the comparison to have something to match.
      switch (random() % 8) {
        case 0:
          break;  // dropped
        case 1:
          after += pick();  // replaced
          break;
        case 2:
          after += std::string(piece) + " " + pick();  // something inserted after it
          break;
        default:
          after += piece;
      }
    }
    const Changes found = changes(EditKind::Proofread, before, after);
    // Tests the property and not exact ranges, because several sets of marks can be correct for
    // the same pair of texts.
    EXPECT_EQ(words_outside(before, found.old), words_outside(after, found.new_)) << before << " -> " << after;
  }
}

}  // namespace
