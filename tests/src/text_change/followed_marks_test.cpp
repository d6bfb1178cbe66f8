// The finding marks spliced after each edit equal the marks made whole from a fresh analysis, in sets that move
// their marks with every edit as the editor's do.
#include "src/text_change/followed_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/input/editor/decorations.h"
#include "lib/rope/rope.h"
#include "lib/text/shared_ends.h"
#include "src/analysis/analysis.h"
#include "src/document/syntax.h"
#include "src/text_change/text_change_marks.h"
#include "src/theme/theme.h"
#include "ui/platform.h"

namespace text_change {
namespace {

using base::input::decorations::clip_decorations;
using base::input::decorations::DecorationCollections;
using base::input::decorations::RangeDecoration;
using base::input::decorations::TextDecoration;

// A document, its analyzer and its three sets of finding marks, as the root view keeps them.
struct Document {
  explicit Document(std::string text)
      : text(std::move(text)), prose(document::parse(this->text).prose_view(this->text)) {
    findings = analyzer.analyze(this->text, prose, {}).findings;
    FindingMarkSplices marks = followed.follow(findings, analyzer.change(), this->text, prose, theme, false);
    EXPECT_TRUE(marks.sentences.whole && marks.words.whole && marks.removals.whole);
    const rope::Rope rope(this->text);
    sentences = ranges.create(clip_decorations(rope, std::move(marks.sentences.middle)));
    words = ranges.create(clip_decorations(rope, std::move(marks.words.middle)));
    removals = texts.create(clip_decorations(rope, std::move(marks.removals.middle)));
  }

  // Replaces [start, end) with `inserted`: the sets move their marks, the analyzer is told the edit, and the marks
  // of what changed are spliced in. False when a splice does not fit the set.
  template <class Decoration>
  static bool apply(DecorationCollections<Decoration>& sets, std::size_t id, MarkSplice<Decoration> splice,
                    const rope::Rope& rope) {
    if (splice.whole) {
      sets.set(id, clip_decorations(rope, std::move(splice.middle)));
      return true;
    }
    return sets.splice(id, splice.keep_front, splice.keep_back, clip_decorations(rope, std::move(splice.middle)))
        .has_value();
  }
  bool edit(std::size_t start, std::size_t end, const std::string& inserted) {
    ranges.adjust_for_edit({start, end}, inserted.size());
    texts.adjust_for_edit({start, end}, inserted.size());
    const std::string old_text = text;
    const std::string old_prose = prose;
    text.replace(start, end - start, inserted);
    prose = document::parse(text).prose_view(text);
    const keldo_text::TextEdit told =
        keldo_text::covering({start, end, start + inserted.size()}, keldo_text::edit_between(old_prose, prose));
    // As the root view has it, the findings after the edit are held apart, moved by one add.
    analysis::Analysis result = analyzer.analyze_held(text, prose, {}, std::move(findings), moved, told);
    findings = std::move(result.findings);
    moved = result.moved;
    FindingMarkSplices marks = followed.follow(findings, analyzer.change(), text, prose, theme, false, moved);
    made = {marks.sentences.whole || marks.words.whole || marks.removals.whole, marks.sentences.middle.size(),
            marks.removals.middle.size()};
    const rope::Rope rope(text);
    const bool fits = apply(ranges, sentences, std::move(marks.sentences), rope) &&
                      apply(ranges, words, std::move(marks.words), rope) &&
                      apply(texts, removals, std::move(marks.removals), rope);
    return fits;
  }

  // The marks made whole from a fresh analysis of the text.
  void expect_fresh_marks(const std::string& step) const {
    const rope::Rope rope(text);
    FindingMarks fresh = finding_marks(analysis::analyze(text, prose, {}).findings, theme, false);
    EXPECT_EQ(ranges.find(sentences)->entries.to_vector(), clip_decorations(rope, fresh.sentences)) << step << "\n"
                                                                                                    << text;
    EXPECT_EQ(ranges.find(words)->entries.to_vector(), clip_decorations(rope, fresh.words)) << step << "\n" << text;
    EXPECT_EQ(texts.find(removals)->entries.to_vector(), clip_decorations(rope, fresh.removals)) << step << "\n"
                                                                                                 << text;
  }

  std::string text;
  std::string prose;
  theme::Theme theme = theme::Theme::for_appearance(ui::WindowAppearance::Light);
  analysis::Analyzer analyzer;
  analysis::Findings findings;
  analysis::FindingsMoved moved;
  FollowedMarks followed;
  DecorationCollections<RangeDecoration> ranges;
  DecorationCollections<TextDecoration> texts;
  std::size_t sentences = 0, words = 0, removals = 0;
  // How many marks the last edit made anew, and whether any list was made whole.
  struct Made {
    bool whole = false;
    std::size_t sentences = 0, removals = 0;
  } made;
};

// Adverbs and a doubled word (struck through), a long sentence, three openings alike (a document rule) and
// hashtags past the third (struck through, by a document rule), over several lines.
const std::string TEXT =
    "We really walk the the long road.\n"
    "\n"
    "We quickly saw that the committee had been asked to consider the proposal that was finally submitted late on "
    "the last day of the month by the members.\n"
    "We talk. We very slowly sing the song song.\n"
    "#one #two #three #four #five\n"
    "The end came.";

TEST(FollowedMarks, SplicedMarksEqualTheMarksMadeWhole) {
  struct Step {
    std::size_t start, end;
    std::string inserted;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"typing at the text's start", {{0, 0, "Truly "}, {0, 6, ""}, {0, 0, "x"}}},
      {"typing at the text's end", {{TEXT.size(), TEXT.size(), " Really"}, {TEXT.size(), TEXT.size() + 7, ""}}},
      {"a deletion across a line", {{20, 60, ""}, {20, 20, "slowly "}}},
      {"deleting a whole line", {{34, 35, ""}, {34, 34, "\n"}}},
      {"an edit that ends a run of openings elsewhere", {{186, 188, "They"}, {186, 190, "We"}}},
      {"a hashtag inserted before the others", {{0, 0, "#zero "}, {0, 6, ""}}},
      {"typing a doubled word", {{4, 4, "really "}, {4, 11, ""}}},
      {"deleting everything", {{0, TEXT.size(), ""}, {0, 0, "Very very good."}}},
      {"keys at the end, at the start, in the middle and at the end again",
       {{TEXT.size(), TEXT.size(), " x"},
        {0, 0, "A "},
        {2, 2, "b"},
        {60, 60, "very "},
        {62, 63, ""},
        {TEXT.size() + 7, TEXT.size() + 9, " quickly"}}},
  };
  for (const Case& c : cases) {
    Document document(TEXT);
    document.expect_fresh_marks(c.name);
    for (const Step& step : c.steps) {
      ASSERT_TRUE(document.edit(step.start, step.end, step.inserted)) << c.name;
      document.expect_fresh_marks(c.name);
    }
  }
}

// Keys at far-apart places of a long text, each after the other: the marks the lists hold between the places of
// two keys in turn, over many chunks, move with the text as the editor moved them.
TEST(FollowedMarks, KeysAtFarApartPlacesKeepTheMarksMadeWhole) {
  std::string text;
  for (int k = 0; k < 60; ++k) text += TEXT + "\n\n";
  Document document(text);
  ASSERT_GT(document.ranges.find(document.words)->entries.size(), 300U);
  const std::size_t middle = text.find("We talk.", text.size() / 2);
  struct Step {
    std::size_t start, end;
    const char* inserted;
  } steps[] = {{text.size(), text.size(), " Really"},
               {0, 0, "Truly "},
               {middle + 6, middle + 6, " quickly"},
               {text.size() + 13, text.size() + 13, " the the"},
               {2, 2, "x"},
               {middle + 14, middle + 22, ""},
               {40, 60, ""},
               {text.size() - 30, text.size() - 10, "very very "}};
  for (const Step& step : steps) {
    ASSERT_TRUE(document.edit(step.start, step.end, step.inserted)) << step.start;
    EXPECT_FALSE(document.made.whole) << step.start;
    document.expect_fresh_marks("a key at " + std::to_string(step.start));
  }
}

// A key typed in a sentence of thousands of doubled words changes the sentence's own mark (it spans the sentence)
// and the marks near the key: the marks between are kept, not made again.
TEST(FollowedMarks, AKeyInALongSentenceRemakesOnlyTheMarksItChanged) {
  std::string text;
  for (int k = 0; k < 3000; ++k) text += "word ";
  Document document(text);
  ASSERT_GT(document.texts.find(document.removals)->entries.size(), 1000U);
  for (const std::size_t at : {text.size(), text.size() / 2, text.size() / 2 + 3}) {
    ASSERT_TRUE(document.edit(at, at, "x"));
    EXPECT_FALSE(document.made.whole) << at;
    EXPECT_LT(document.made.removals, 20U) << at;
    EXPECT_LE(document.made.sentences, 1U) << at;
    document.expect_fresh_marks("a key at " + std::to_string(at));
  }
}

// A key that changes what a document rule finds (a run of openings alike, among the word marks) and a hard
// sentence at the text's start makes again the marks of that sentence, not those of every hard sentence after it.
TEST(FollowedMarks, ADocumentRuleThatChangesLeavesTheOtherListsMarksAfterTheKey) {
  std::string text;
  for (int k = 0; k < 40; ++k) {
    text +=
        "Then we quickly saw that the committee had been asked to consider the proposal that was finally submitted "
        "late on the last day of the month by the members.\n";
  }
  Document document(text);
  ASSERT_GT(document.ranges.find(document.sentences)->entries.size(), 30U);
  ASSERT_TRUE(document.edit(0, 4, "Now"));
  EXPECT_FALSE(document.made.whole);
  EXPECT_LE(document.made.sentences, 2U);
  document.expect_fresh_marks("the first opening changed");
}

}  // namespace
}  // namespace text_change
