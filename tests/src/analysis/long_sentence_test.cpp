// An edit inside a sentence of thousands of words reads only the words around it, and finds exactly what a
// reading of the whole sentence finds.
#include "src/analysis/long_sentence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/analysis/analysis.h"
#include "src/analysis/line_pass.h"
#include "src/analysis/words/dictionary.h"
#include "src/analysis/words/lexicon.h"
#include "src/document/syntax.h"
#include "tests/support/random_edits.h"

namespace {

// Stretches of quiet words (some doubled) between stretches that the rules report: passives, phrases, capitals,
// stock contrasts, adverbs, hashtags, AI-sounding words. No sentence ends.
std::string long_sentence(std::size_t rounds) {
  const std::vector<std::string> quiet = {"sat", "mat", "blue", "river", "stone", "cup", "sun", "word", "walk"};
  const std::vector<std::string> busy = {"the report was written by ann",
                                         "we utilize it in order to win",
                                         "it is really very good",
                                         "LOUD NOISE HERE NOW",
                                         "no fluff, no filler, just results",
                                         "#launchday and $ACME",
                                         "we delve into a crucial tapestry",
                                         "quite a few people came",
                                         "it was not always locked",
                                         "Actually basically honestly",
                                         "make a decision",
                                         "word word word"};
  std::string text;
  for (std::size_t k = 0; k < rounds; ++k) {
    for (std::size_t w = 0; w < 40; ++w) text += quiet[(k * 7 + w * 3 + w / 5) % quiet.size()] + " ";
    text += busy[k % busy.size()] + ", ";
  }
  return text + "cat sat";
}

void expect_same_findings(const analysis::Findings& kept, const analysis::Findings& fresh) {
  ASSERT_EQ(kept.size(), fresh.size());
  for (std::size_t i = 0; i < fresh.size(); ++i) ASSERT_EQ(kept[i], fresh[i]) << "finding " << i;
}

template <class Records>
void expect_same_records(const Records& kept, const Records& fresh) {
  ASSERT_EQ(kept.size(), fresh.size());
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    EXPECT_EQ(kept[i].range, fresh[i].range) << i;
    EXPECT_EQ(kept[i].context, fresh[i].context) << i;
  }
}

TEST(LongSentence, NoRuleReadsFurtherThanTheQuietWordsAroundACut) {
  std::size_t longest = 0;
  for (const auto& [word, entries] : *analysis::DICTIONARY) {
    for (const auto& entry : entries) longest = std::max(longest, entry.words.size());
  }
  for (const auto& [word, entries] : analysis::LEXICON->phrases) {
    for (const auto& entry : entries) longest = std::max(longest, entry.words.size());
  }
  EXPECT_LT(longest, analysis::CUT_REACH);
}

// Each edit of one long sentence, read in part from the whole reading before it, equals a whole reading after it.
TEST(LongSentence, AnEditInsideALongSentenceReadInPartEqualsAWholeReading) {
  const std::string before = long_sentence(80);
  const auto middle = before.size() / 2;
  // The edges of the stretch read again: just after a cut's last quiet word and just before the next one's first.
  std::vector<analysis::PieceCut> cuts;
  {
    analysis::LineReader reader;
    cuts = analysis::analyze_line(before, before, {}, reader).pieces.at(0).index->cuts;
  }
  ASSERT_GT(cuts.size(), 10U);
  const analysis::PieceCut& edge = cuts[cuts.size() / 2];
  const std::size_t word_before_edge = before.rfind(' ', edge.trail - 1) + 1;
  const auto word_after = [&](std::size_t at) { return before.find(' ', at) + 1; };
  struct Case {
    const char* name;
    std::size_t start;
    std::size_t end;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"a letter typed in the middle", middle, middle, "x"},
      {"a letter typed early", 900, 900, "q"},
      {"a letter typed late", before.size() - 900, before.size() - 900, "q"},
      {"a word typed at the end", before.size(), before.size(), " word"},
      {"the last words deleted", before.size() - 200, before.size(), ""},
      {"a word doubled", word_after(middle), word_after(middle), "word word "},
      {"a passive typed", word_after(middle), word_after(middle), "it was finished "},
      {"capitals typed", word_after(middle), word_after(middle), "BIG LOUD WORDS "},
      {"a stock contrast typed", word_after(middle), word_after(middle), "no fuss, no mess, just soup, "},
      {"a word deleted", word_after(middle), word_after(word_after(middle)), ""},
      {"a stretch of many cuts deleted", middle - 5000, middle + 5000, ""},
      {"a stretch pasted", middle, middle, before.substr(1000, 3000)},
      {"the word before a stretch's edge doubled", edge.trail + 1, edge.trail + 1,
       before.substr(word_before_edge, edge.trail - word_before_edge) + " "},
      {"a letter typed just after a stretch's edge", edge.trail + 1, edge.trail + 1, "y"},
      {"a letter typed just before the next cut's quiet words", cuts[cuts.size() / 2 + 1].lead - 1,
       cuts[cuts.size() / 2 + 1].lead - 1, "y"},
      {"an emoji run and marks typed", word_after(middle), word_after(middle), "\U0001F600\U0001F600\U0001F600 !!, "},
  };
  for (const auto& edit : cases) {
    SCOPED_TRACE(edit.name);
    std::string after = before;
    after.replace(edit.start, edit.end - edit.start, edit.text);
    analysis::LineReader reader;
    const analysis::LineAnalysis was = analysis::analyze_line(before, before, {}, reader);
    ASSERT_EQ(was.pieces.size(), 1U);
    ASSERT_TRUE(was.pieces[0].index);
    ASSERT_GT(was.pieces[0].index->cuts.size(), 10U);
    analysis::LineAnalysis copy = was;
    const analysis::PieceItems items{copy.findings, copy.hashtags, copy.ai_words, copy.openings};
    analysis::Run run(after, after, {}, reader.word_facts);
    std::vector<analysis::PieceRecord> records;
    const keldo_text::TextEdit told{edit.start, edit.end, edit.start + edit.text.size()};
    ASSERT_TRUE(analysis::read_in_part(run, {0, after.size()}, was.pieces[0], items, told, records));
    const analysis::LineAnalysis fresh = analysis::analyze_line(after, after, {}, reader);
    expect_same_findings(run.result.findings, fresh.findings);
    expect_same_records(run.hashtags, fresh.hashtags);
    expect_same_records(run.ai_words, fresh.ai_words);
    expect_same_records(run.openings, fresh.openings);
    EXPECT_EQ(run.result.words, fresh.words);
    EXPECT_EQ(run.result.letters, fresh.letters);
    ASSERT_EQ(records.size(), 1U);
    const auto& index = *records[0].index;
    const auto& whole = *fresh.pieces[0].index;
    EXPECT_EQ(index.steps, whole.steps);
    // The cuts kept and made anew hold the counts a whole reading gives them.
    for (const auto& cut : index.cuts) {
      const auto same = std::ranges::find(whole.cuts, cut.at, &analysis::PieceCut::at);
      if (same == whole.cuts.end()) continue;
      EXPECT_EQ(cut.words, same->words) << cut.at;
      EXPECT_EQ(cut.letters, same->letters) << cut.at;
      EXPECT_EQ(cut.lead, same->lead) << cut.at;
      EXPECT_EQ(cut.trail, same->trail) << cut.at;
    }
  }
}

// Whatever the edit (one that ends the sentence, joins it to the next, opens a link, lands near a cut, or falls
// in a short sentence beside the long one), the analyzer that reads long sentences in part gives after every edit
// what a fresh analysis gives.
TEST(LongSentence, EveryEditOfALongSentenceGivesTheFreshResult) {
  std::string text = "# A title\n\nIt starts. " + long_sentence(60) + ". And a short one.\n\nThe end.";
  random_edits::Editor editor(7);
  analysis::Analyzer analyzer;
  analysis::Findings last;
  const std::vector<std::string> terms;
  const std::vector<std::string> typed = {"x", ". ", " ", "word ", "was written ", "NOW LOUD ", "["};
  const std::size_t edits = random_edits::edit_count(150);
  for (std::size_t k = 0; k < edits; ++k) {
    // A cut line or a pasted stretch may take the long sentence away: a new one follows then.
    if (text.size() < 20'000) text += "\n" + long_sentence(40);
    random_edits::Edit edit = editor.next(text);
    // Most edits are keystrokes: one of a few texts typed or a byte deleted anywhere in the long sentence.
    if (k % 3 != 0) {
      const std::size_t at = 11 + (k * 7919) % (text.size() - 30);
      edit = k % 5 == 0 ? random_edits::Edit{at, at + 1, ""} : random_edits::Edit{at, at, typed[k % typed.size()]};
      while (edit.start > 0 && (static_cast<unsigned char>(text[edit.start]) & 0xC0) == 0x80) --edit.start;
      edit.end = std::max(edit.end, edit.start);
      while (edit.end < text.size() && (static_cast<unsigned char>(text[edit.end]) & 0xC0) == 0x80) ++edit.end;
    }
    random_edits::Editor::apply(text, edit);
    const std::string prose = document::parse(text).prose_view(text);
    analysis::Analysis kept = analyzer.analyze(text, prose, terms, std::move(last));
    const analysis::Analysis fresh = analysis::analyze(text, prose, terms);
    ASSERT_EQ(static_cast<const analysis::Counters&>(kept), static_cast<const analysis::Counters&>(fresh)) << k;
    expect_same_findings(kept.findings, fresh.findings);
    if (HasFatalFailure()) FAIL() << "after edit " << k;
    last = std::move(kept.findings);
  }
}

}  // namespace
