// The analyzer that keeps the analysis of unchanged lines gives, after every edit of a random sequence over real
// documents, exactly the findings and counters of a fresh analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "lib/text/shared_ends.h"
#include "src/analysis/analysis.h"
#include "src/analysis/line_pass.h"
#include "src/document/syntax.h"
#include "tests/support/random_edits.h"

namespace {

void expect_same(const analysis::Analysis& kept, const analysis::Analysis& fresh, const std::string& text) {
  ASSERT_EQ(static_cast<const analysis::Counters&>(kept), static_cast<const analysis::Counters&>(fresh)) << text;
  ASSERT_EQ(kept.findings.size(), fresh.findings.size()) << text;
  for (std::size_t i = 0; i < fresh.findings.size(); ++i) {
    ASSERT_EQ(kept.findings[i], fresh.findings[i]) << "finding " << i << " of\n" << text;
  }
}

const std::vector<std::vector<std::string>> TERM_LISTS = {{"GitHub", "Wi-Fi", "Keldo Writer"}, {}, {"e-mail"}};

// Real documents, and the shapes of text whose readings the analyzer keeps in parts.
std::vector<std::string> edited_documents() {
  std::vector<std::string> documents = random_edits::documents();
  // Long lines keep the pieces of their sentences away from an edit.
  std::ranges::move(random_edits::long_line_documents(), std::back_inserter(documents));
  // One paragraph long enough to be judged keeps also the pieces after an edit, and hands on only what changed.
  std::string one_line;
  for (int k = 0; k < 60; ++k)
    one_line += "The report was written very quickly. We utilize it, and it is really good. ";
  documents.push_back(std::move(one_line));
  // Rows of sentences that open alike, across lines and broken by headings and list items, with AI-sounding words
  // that a few edits make the document report or stop reporting, and hashtags past the third.
  std::string openings;
  for (int k = 0; k < 12; ++k) {
    openings += "We went home. We ate it. We slept. They woke. We went out. We notably delve into it.\n";
    openings += k % 3 == 0 ? "# We read a heading\n" : k % 3 == 1 ? "- We list it\n" : "";
    openings += "The robust plan is crucial. The seamless tool is pivotal. The vibrant #one #two #three #four.\n\n";
  }
  documents.push_back(std::move(openings));
  // AI-sounding words that are adverbs or complex words too, dense enough to be reported in place of those findings,
  // on most lines but not all, so that edits take some of them away and bring them back.
  std::string ai_adverbs;
  for (int k = 0; k < 10; ++k) {
    ai_adverbs += "It meticulously works, and it seamlessly fits. Additionally, the plan is transformative.\n";
    ai_adverbs += k % 2 == 0 ? "The multifaceted tool notably helps us very quickly.\n\n" : "We walk home.\n";
  }
  documents.push_back(std::move(ai_adverbs));
  // A quoted paragraph of one word repeated, in lines long enough to be read in part, each word a finding.
  std::string quoted;
  for (int line = 0; line < 4; ++line) {
    quoted += ">";
    for (int k = 0; k < 300; ++k) quoted += " word";
    quoted += "\n";
  }
  documents.push_back(std::move(quoted));
  return documents;
}

TEST(Analyzer, EveryEditOfARandomSequenceGivesTheFreshResult) {
  // Every read of several lines is split among threads, the first read and a change of terms most of all.
  const std::size_t bytes_per_thread = analysis::bytes_per_reading_thread.exchange(1);
  const auto& term_lists = TERM_LISTS;
  unsigned seed = 1;
  for (std::string text : edited_documents()) {
    random_edits::Editor editor(seed++);
    analysis::Analyzer analyzer;
    analysis::Findings last;
    const std::size_t edits = random_edits::edit_count(150);
    for (std::size_t k = 0; k < edits; ++k) {
      random_edits::Editor::apply(text, editor.next(text));
      // The terms change now and then, and with them what every line finds.
      const auto& terms = term_lists[(k / 50) % term_lists.size()];
      const std::string prose = document::parse(text).prose_view(text);
      // The last findings are mostly given back for the analyzer to keep what it can of them, now and then not.
      analysis::Analysis kept =
          analyzer.analyze(text, prose, terms, k % 7 == 3 ? analysis::Findings{} : std::move(last));
      expect_same(kept, analysis::analyze(text, prose, terms), text);
      last = std::move(kept.findings);
    }
  }
  analysis::bytes_per_reading_thread = bytes_per_thread;
}

// Told each edit, as the root view tells it, with the findings after it held apart and given back so: brought to
// their places, the findings are a fresh analysis's after every edit.
TEST(Analyzer, EveryEditToldWithTheFindingsHeldApartGivesTheFreshResult) {
  unsigned seed = 100;
  for (std::string text : edited_documents()) {
    random_edits::Editor editor(seed++);
    analysis::Analyzer analyzer;
    std::string prose = document::parse(text).prose_view(text);
    analysis::Analysis kept = analyzer.analyze(text, prose, {});
    const std::size_t edits = random_edits::edit_count(150);
    for (std::size_t k = 0; k < edits; ++k) {
      const random_edits::Edit edit = editor.next(text);
      random_edits::Editor::apply(text, edit);
      const std::string old_prose = std::move(prose);
      prose = document::parse(text).prose_view(text);
      const auto& terms = TERM_LISTS[(k / 50) % TERM_LISTS.size()];
      const keldo_text::TextEdit told = keldo_text::covering({edit.start, edit.end, edit.start + edit.text.size()},
                                                             keldo_text::edit_between(old_prose, prose));
      // Now and then the findings are not given back, or given back with no word of where they stand.
      analysis::Findings last = k % 11 == 5 ? analysis::Findings{} : std::move(kept.findings);
      const analysis::FindingsMoved last_moved = k % 13 == 7 ? analysis::FindingsMoved{} : kept.moved;
      if (k % 13 == 7) last.clear();
      kept = analyzer.analyze_held(text, prose, terms, std::move(last), last_moved, told);
      analysis::Analysis placed = kept;
      placed.moved.settle(placed.findings);
      expect_same(placed, analysis::analyze(text, prose, terms), text);
    }
  }
}

// Keys typed at the start of a document of many lines hold apart the findings of the lines after them: after the
// first key, the next ones touch none of those, which stand a byte on each time. So too where findings give way to
// the AI-sounding words they lie on.
TEST(Analyzer, KeysAtTheStartLeaveTheFindingsAfterThemUntouched) {
  const std::vector<std::string> lines = {
      "We really walk the the long road. It was very quickly written.\n",
      "We meticulously walk the the long road. It seamlessly fits, additionally, and notably helps.\n",
  };
  for (const std::string& line : lines) {
    std::string text;
    for (int k = 0; k < 200; ++k) text += line;
    analysis::Analyzer analyzer;
    analysis::Analysis kept = analyzer.analyze(text, text, {});
    ASSERT_GT(kept.findings.size(), 600U);
    const analysis::Findings first = kept.findings;
    for (std::size_t key = 1; key <= 3; ++key) {
      text.insert(0, "x");
      kept = analyzer.analyze_held(text, text, {}, std::move(kept.findings), kept.moved, {0, 0, 1});
      EXPECT_TRUE(analyzer.change().known) << line;
      const analysis::Analysis fresh = analysis::analyze(text, text, {});
      ASSERT_EQ(kept.findings.size(), fresh.findings.size());
      // The findings of the last line, as held and as placed.
      const std::size_t last = analyzer.change().lines - 1;
      EXPECT_EQ(kept.findings[last].range, first[last].range) << key << line;
      EXPECT_EQ(kept.moved.placed(kept.findings, last), fresh.findings[last]) << key << line;
    }
  }
}

// Keys typed in turn at the end, at the start and in the middle of a document of many lines: the findings of the
// lines between the places typed at stay as they were held, however far apart the places, and stand where a fresh
// analysis puts them.
TEST(Analyzer, KeysAtFarApartPlacesInTurnLeaveTheFindingsBetweenThemUntouched) {
  std::string text;
  for (int k = 0; k < 200; ++k) text += "We really walk the the long road. It was very quickly written.\n";
  analysis::Analyzer analyzer;
  analysis::Analysis kept = analyzer.analyze(text, text, {});
  // Findings of the lines a quarter and three quarters in, away from every place typed at.
  const std::array<std::size_t, 2> between{kept.findings.size() / 4, kept.findings.size() * 3 / 4};
  const std::array<analysis::ByteRange, 2> held{kept.findings[between[0]].range, kept.findings[between[1]].range};
  enum Place { END, START, MIDDLE };
  for (const Place place : {END, START, END, MIDDLE, START, END, START, MIDDLE, END}) {
    const std::size_t at = place == START ? 0 : place == END ? text.size() : text.find('\n', text.size() / 2) + 1;
    text.insert(at, "x");
    kept = analyzer.analyze_held(text, text, {}, std::move(kept.findings), kept.moved, {at, at, at + 1});
    ASSERT_TRUE(analyzer.change().known) << at;
    const analysis::Analysis fresh = analysis::analyze(text, text, {});
    ASSERT_EQ(kept.findings.size(), fresh.findings.size()) << at;
    for (std::size_t k = 0; k < between.size(); ++k) {
      EXPECT_EQ(kept.findings[between[k]].range, held[k]) << at;
      EXPECT_EQ(kept.moved.placed(kept.findings, between[k]), fresh.findings[between[k]]) << at;
    }
    analysis::Analysis placed = kept;
    placed.moved.settle(placed.findings);
    expect_same(placed, fresh, text);
  }
}

// Keys typed at the start, in the middle and at the end of a paragraph of hundreds of sentences on one line, each
// read as the editor tells it: every result is a fresh analysis's, and a letter leaves all but the findings of the
// few sentences around it (at the start, up to where the paragraph is judged too long) as they were.
TEST(Analyzer, KeysInALongOneLineParagraphReadOnlyTheSentencesAroundThem) {
  std::string text;
  for (int k = 0; k < 200; ++k) {
    text += "The report was written very quickly by team " + std::to_string(k) + ". We utilize it, and it is good. ";
  }
  const std::vector<std::string> terms;
  analysis::Analyzer analyzer;
  analysis::Findings last = analyzer.analyze(text, text, terms).findings;
  struct Key {
    std::string typed;
    std::size_t removed = 0;
    bool letter = true;  // a letter that leaves the line's opening and its sentences as they were
  };
  // At the start, markers that make the line a heading, a list item or a quote, and take them away again.
  const std::vector<Key> at_start = {{"x"},          {"y"}, {"# ", 0, false},  {"", 2, false}, {"> ", 0, false},
                                     {"", 2, false}, {"z"}, {"1. ", 0, false}, {"", 3, false}, {"", 1, false}};
  const std::vector<Key> elsewhere = {{"x"}, {"y"}, {". ", 0, false}, {"", 2, false}, {"Q"}, {"", 1, false}};
  struct Place {
    std::size_t at;
    const std::vector<Key>& keys;
  };
  for (const Place& place :
       {Place{0, at_start}, Place{text.find("team 100") + 5, elsewhere}, Place{text.size() - 1, elsewhere}}) {
    std::size_t caret = place.at;
    for (const Key& key : place.keys) {
      if (key.removed > 0) caret -= key.removed;
      text.replace(caret, key.removed, key.typed);
      const keldo_text::TextEdit edit{caret, caret + key.removed, caret + key.typed.size()};
      caret += key.typed.size();
      analysis::Analysis kept = analyzer.analyze(text, text, terms, std::move(last), edit);
      SCOPED_TRACE(text.substr(caret > 20 ? caret - 20 : 0, 40));
      expect_same(kept, analysis::analyze(text, text, terms), text);
      const analysis::FindingsChange& change = analyzer.change();
      if (key.letter) {
        EXPECT_TRUE(change.known);
        EXPECT_LT(change.lines - change.front - change.back, 30U) << change.front << " " << change.back;
      }
      last = std::move(kept.findings);
    }
  }
}

// Sentences that open alike with an AI-sounding word, far from an edit that makes the document report such words
// or stop reporting them: whether a finding takes each opening changes with it, and the findings are a fresh
// analysis's after every edit.
TEST(Analyzer, AnEditThatTurnsTheAiSoundingWordsOnOrOffRejudgesTheRepeatedOpenings) {
  std::string text = "Crucial work came first. Crucial work came next. Crucial work came last.\n\n";
  for (int k = 0; k < 2; ++k) text += "They walked to the shop and back. It rained.\n\n";
  text += "The plan is robust, seamless and vibrant.\n";
  const std::vector<std::string> terms;
  analysis::Analyzer analyzer;
  analysis::Findings last = analyzer.analyze(text, text, terms).findings;
  const std::size_t words = text.find(", seamless");
  struct Edit {
    std::size_t at;
    std::size_t removed;
    std::string typed;
  };
  // Two of the three distinct words taken away, a letter typed elsewhere, the words put back.
  for (const Edit& e : {Edit{words, 21, ""}, Edit{words - 4, 0, "x"}, Edit{words, 0, ", seamless and vibrant"}}) {
    text.replace(e.at, e.removed, e.typed);
    analysis::Analysis kept =
        analyzer.analyze(text, text, terms, std::move(last), {e.at, e.at + e.removed, e.at + e.typed.size()});
    expect_same(kept, analysis::analyze(text, text, terms), text);
    last = std::move(kept.findings);
  }
}

TEST(Analyzer, AProseViewOfAnotherLengthOrWithOtherLineFeedsReadsAsAFreshRun) {
  analysis::Analyzer analyzer;
  const std::string text = "It was written very quickly.\nWe utilize it.\n\nIt is really good.";
  std::string prose = text;
  prose[28] = ' ';  // the prose holds no line feed where the text has one
  const std::vector<std::string> terms;
  expect_same(analyzer.analyze(text, prose, terms), analysis::analyze(text, prose, terms), text);
  expect_same(analyzer.analyze(text, "short", terms), analysis::analyze(text, "short", terms), text);
  expect_same(analyzer.analyze(text, text, terms), analysis::analyze(text, text, terms), text);
}

}  // namespace
