#include "base/input/editor/display_map/text_wrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/input/editor/display_map/line_wrap.h"
#include "base/input/editor/display_map/text_system_measurement.h"
#include "lib/unicode/grapheme.h"
#include "lib/unicode/line_break.h"
#include "tests/support/monospace_measurement.h"
#include "tests/support/random_edits.h"
#include "ui/text/monospace_text_system.h"

namespace base::input::display_map::text_wrapper {
namespace {

using testing::MonospaceMeasurement;

// A wrapper over `text` after its first full wrap.
TextWrapper wrapped(const std::string& text, std::optional<float> width, bool indent,
                    MonospaceMeasurement& measurement) {
  TextWrapper wrapper(ui::Font{}, 16, width);
  wrapper.set_wrapping_indent(indent, measurement);
  wrapper.initialize(rope::Rope(text), measurement);
  return wrapper;
}

// The rows of every line, as the texts they show.
std::vector<std::string> rows_of(const TextWrapper& wrapper) {
  std::vector<std::string> rows;
  const rope::Rope& text = wrapper.text();
  for (std::size_t line = 0; line < wrapper.line_count(); ++line) {
    const LineItem& item = wrapper.lines().at(line);
    const std::string content = text.line(line);
    for (std::size_t k = 0; k < item.row_count(); ++k) {
      const ByteRange row = item.row(k);
      rows.push_back(content.substr(row.start, row.end - row.start));
    }
  }
  return rows;
}

TEST(TextWrapper, RowsOfOneLine) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<float> width;
    bool indent;
    std::vector<std::string> rows;
    std::uint32_t wrap_indent;
  };
  const std::string spaces300(300, ' ');
  const std::vector<Case> cases = {
      {"no wrap width: one row however long", "hello world foo bar", std::nullopt, true, {"hello world foo bar"}, 0},
      {"a piece exactly as wide as the row fits, a break at its end is used",
       "hello world foo",
       60,
       true,
       {"hello ", "world ", "foo"},
       0},
      {"a word longer than the width breaks at the last grapheme that fits",
       "abcdefghij",
       40,
       true,
       {"abcd", "efgh", "ij"},
       0},
      {"a grapheme wider than the width is a row of its own", "ab", 5, true, {"a", "b"}, 0},
      {"graphemes are never split", "e\u0301e\u0301e\u0301", 20, true, {"e\u0301e\u0301", "e\u0301"}, 0},
      {"continuation rows are indented by the leading spaces",
       "    aaaa bbbb cccc",
       100,
       true,
       {"    aaaa ", "bbbb ", "cccc"},
       4},
      {"on the first row a break only beyond the indent counts",
       "    abcdefgh",
       60,
       true,
       {"    ab", "cd", "ef", "gh"},
       4},
      {"a line that fits carries no indent", "    ab", 100, true, {"    ab"}, 0},
      {"without the indent the rest wraps as a line of its own",
       "    aaaa bbbb cccc",
       100,
       false,
       {"    aaaa ", "bbbb cccc"},
       0},
      {"an empty line is one empty row", "", 30, true, {""}, 0},
  };
  for (const Case& c : cases) {
    MonospaceMeasurement measurement;
    const TextWrapper wrapper = wrapped(c.text, c.width, c.indent, measurement);
    EXPECT_EQ(rows_of(wrapper), c.rows) << c.name;
    EXPECT_EQ(wrapper.lines().at(0).wrap_indent(), c.wrap_indent) << c.name;
  }
  MonospaceMeasurement measurement;
  const TextWrapper deep = wrapped(spaces300 + "word", 100, true, measurement);
  EXPECT_EQ(deep.lines().at(0).wrap_indent(), 256u);
}

TEST(TextWrapper, NoRoomGivesOneGraphemeARowWithoutShaping) {
  for (float width : {0.0f, -5.0f}) {
    MonospaceMeasurement measurement;
    const TextWrapper wrapper = wrapped("ab cd", width, true, measurement);
    EXPECT_EQ(rows_of(wrapper), (std::vector<std::string>{"a", "b", " ", "c", "d"})) << width;
    EXPECT_EQ(measurement.shaped, 0) << width;
  }
  // Continuation rows narrower than the indent are cut the same way, one shaping for the indent and the first row.
  MonospaceMeasurement measurement;
  const std::string line = "      " + std::string(5000, 'x');
  const TextWrapper wrapper = wrapped(line, 60, true, measurement);
  EXPECT_EQ(wrapper.row_count(), 5001u);
  EXPECT_LT(measurement.shaped, 20);
}

TEST(TextWrapper, EmptyTextAfterTheFirstWrap) {
  MonospaceMeasurement measurement;
  const TextWrapper wrapper = wrapped("", 100, true, measurement);
  EXPECT_EQ(wrapper.line_count(), 1u);
  EXPECT_EQ(wrapper.buffer_line_to_wrap_row_range(0), (RowRange{0, 1}));
  for (bool upstream : {false, true}) {
    EXPECT_EQ(wrapper.offset_to_display_point_with_affinity(0, upstream), (DisplayPoint{0, 0, 0}));
  }
}

// Line 0 "hello world foo" wraps into "hello " "world " "foo" (rows 0-2); then "ab" (3), "" (4), "xyz" (5).
constexpr const char* LINES = "hello world foo\nab\n\nxyz";

TEST(TextWrapper, RowsAndLines) {
  MonospaceMeasurement measurement;
  const TextWrapper wrapper = wrapped(LINES, 60, true, measurement);
  EXPECT_EQ(wrapper.row_count(), 6u);
  const std::vector<std::pair<std::size_t, std::size_t>> row_to_line = {{0, 0}, {2, 0}, {3, 1},
                                                                        {4, 2}, {5, 3}, {99, 3}};
  for (auto [row, line] : row_to_line) EXPECT_EQ(wrapper.wrap_row_to_buffer_line(row), line) << row;
  EXPECT_EQ(wrapper.buffer_line_to_wrap_row_range(0), (RowRange{0, 3}));
  EXPECT_EQ(wrapper.buffer_line_to_wrap_row_range(2), (RowRange{4, 5}));
  EXPECT_EQ(wrapper.buffer_line_to_wrap_row_range(4), (RowRange{6, 6}));
}

TEST(TextWrapper, OffsetsAndDisplayPoints) {
  MonospaceMeasurement measurement;
  const TextWrapper wrapper = wrapped(LINES, 60, true, measurement);
  struct Case {
    std::size_t offset;
    bool upstream;
    DisplayPoint point;
  };
  const std::vector<Case> cases = {
      {3, false, {0, 0, 3}},  {6, true, {0, 0, 6}},  // a soft-wrap boundary: the end of the earlier row
      {6, false, {1, 1, 0}},                         // or the start of the later one
      {15, false, {2, 2, 3}},                        // the end of a line is on its last row either way
      {15, true, {2, 2, 3}},  {17, false, {3, 0, 1}},  {19, true, {4, 0, 0}},
      {23, false, {5, 0, 3}}, {500, false, {5, 0, 3}},  // past the text: the end of the last row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapper.offset_to_display_point_with_affinity(c.offset, c.upstream), c.point) << c.offset;
  }
  struct Back {
    DisplayPoint point;
    std::size_t offset;
  };
  const std::vector<Back> back = {
      {{1, 0, 2}, 8},  {{1, 0, 99}, 12},                   // a column past the row clamps to its end
      {{2, 0, 3}, 15}, {{3, 0, 0}, 16},  {{6, 0, 0}, 23},  // a row past the end gives the text length
  };
  for (const Back& b : back) EXPECT_EQ(wrapper.display_point_to_offset(b.point), b.offset) << b.point.row;
}

TEST(TextWrapper, SettersRewrapOnlyOnChange) {
  MonospaceMeasurement measurement;
  TextWrapper wrapper = wrapped(LINES, std::nullopt, true, measurement);
  EXPECT_EQ(wrapper.row_count(), 4u);
  wrapper.set_wrap_width(60, measurement);
  EXPECT_EQ(wrapper.row_count(), 6u);
  const int shaped = measurement.shaped;
  wrapper.set_wrap_width(60, measurement);
  wrapper.set_wrapping_indent(true, measurement);
  wrapper.set_font(ui::Font{}, 16, measurement);
  EXPECT_EQ(measurement.shaped, shaped);
  wrapper.set_font(ui::Font{}, 17, measurement);
  EXPECT_GT(measurement.shaped, shaped);
}

TEST(TextWrapper, EditsRewrapLikeAFullWrap) {
  std::mt19937 random(7);
  const std::vector<std::string> pieces = {"a", "word ", "\n", "  indented words here", "", "\u00e9t\u00e9 ", "\n\n"};
  MonospaceMeasurement measurement;
  std::string text = "first line of text\n    second line that wraps a few times\nthird";
  TextWrapper wrapper = wrapped(text, 80, true, measurement);
  for (int step = 0; step < 300; ++step) {
    std::size_t start = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
    std::size_t end = std::min(text.size(), start + std::uniform_int_distribution<std::size_t>(0, 6)(random));
    while (start > 0 && !unicode::starts_char(text, start)) --start;
    while (!unicode::starts_char(text, end)) ++end;
    const std::string& inserted = pieces[random() % pieces.size()];
    text.replace(start, end - start, inserted);
    wrapper.update(rope::Rope(text), {start, end}, inserted.size(), measurement);
    const TextWrapper fresh = wrapped(text, 80, true, measurement);
    ASSERT_EQ(wrapper.lines().items(), fresh.lines().items()) << step;
  }
}

// A text of ESTIMATED_EDIT_BYTES or more in lines of every kind: short, empty, indented, and paragraphs of many
// rows.
std::string large_text(std::mt19937& random) {
  const std::vector<std::string> words = {"word ", "a ", "extraordinarily ", "\u00e9t\u00e9 ", "x"};
  std::string text;
  while (text.size() < ESTIMATED_EDIT_BYTES + 4096) {
    std::string line = random() % 4 == 0 ? "  " : "";
    const std::size_t length = random() % 3 == 0 ? random() % 12 : random() % 700;
    while (line.size() < length) line += words[random() % words.size()];
    text += line + "\n";
  }
  return text;
}

TEST(TextWrapper, ALookupMeasuresTheLineItLandsInAndCountsTheRowsAddedAboveTheAnchor) {
  std::mt19937 random(3);
  auto measurement = std::make_shared<MonospaceMeasurement>();
  const std::string text = large_text(random);
  TextWrapper wrapper(ui::Font{}, 16, 120);
  wrapper.set_measurement(measurement);
  wrapper.initialize(rope::Rope(text), *measurement);
  const std::size_t lines = wrapper.line_count();
  const std::size_t line = lines / 2;
  wrapper.set_anchor(line);
  // Rows the estimate gave the lines above the anchor and the line itself, then the lookup in the line above it.
  const std::size_t above = line - 1;
  const std::size_t estimated =
      wrapper.buffer_line_to_wrap_row_range(above).end - wrapper.buffer_line_to_wrap_row_range(above).start;
  const std::size_t rows_before = wrapper.rows_before_line(above);
  const DisplayPoint point = wrapper.offset_to_display_point_with_affinity(wrapper.text().line_end(above), false);
  EXPECT_EQ(wrapper.unmeasured_lines(), lines - 1);
  EXPECT_TRUE(wrapper.lines().at(above).measured());
  EXPECT_EQ(wrapper.rows_before_line(above), rows_before) << "the rows before the line stay";
  const std::size_t measured = wrapper.buffer_line_to_wrap_row_range(above).end - rows_before;
  EXPECT_EQ(point.row, rows_before + measured - 1);
  EXPECT_EQ(wrapper.take_anchor_shift(),
            static_cast<std::ptrdiff_t>(measured) - static_cast<std::ptrdiff_t>(estimated));
  EXPECT_EQ(wrapper.take_anchor_shift(), 0);
  // A line below the anchor moves nothing above it.
  wrapper.measure_lines(line + 1, line + 2, *measurement);
  EXPECT_EQ(wrapper.take_anchor_shift(), 0);
}

// Lines of accented letters, three bytes a letter as one wide: each estimated to take more rows than it does. A
// lookup in one of the rows its estimate gave it past its measured rows lands on its last row.
TEST(TextWrapper, ALookupPastTheRowsOfALineMeasuredShorterLandsOnItsLastRow) {
  std::string line;
  while (line.size() < 600) line += "e\u0301";
  std::string text;
  while (text.size() < ESTIMATED_EDIT_BYTES) text += line + "\n";
  struct Case {
    const char* name;
    std::size_t (*lookup)(const TextWrapper&, std::size_t row, MonospaceMeasurement&);
  };
  const std::vector<Case> cases = {
      {"a hit far right in the row", [](const TextWrapper& w, std::size_t row,
                                        MonospaceMeasurement& m) { return w.closest_offset_in_row(row, 1000, m); }},
      {"the row's end as a display point",
       [](const TextWrapper& w, std::size_t row, MonospaceMeasurement&) {
         return w.display_point_to_offset({row, 0, 1000});
       }},
  };
  for (const Case& c : cases) {
    auto measurement = std::make_shared<MonospaceMeasurement>();
    TextWrapper wrapper(ui::Font{}, 16, 120);
    wrapper.set_measurement(measurement);
    wrapper.initialize(rope::Rope(text), *measurement);
    const std::size_t at = wrapper.line_count() / 2;
    const RowRange estimated = wrapper.buffer_line_to_wrap_row_range(at);
    const std::size_t offset = c.lookup(wrapper, estimated.end - 1, *measurement);
    ASSERT_LT(wrapper.buffer_line_to_wrap_row_range(at).end, estimated.end)
        << c.name << ": the line takes fewer rows than its estimate";
    EXPECT_EQ(offset, wrapper.text().line_end(at)) << c.name << ": the end of its last row";
  }
}

// The wrapper's lines that are measured, against a full wrap of its text in its fonts with every line measured:
// each holds the full wrap's rows. All of them once `all` measures the rest first.
void expect_measured_like_a_full_wrap(const TextWrapper& wrapper, MonospaceMeasurement& measurement, bool all,
                                      int step) {
  TextWrapper fresh(ui::Font{}, 16, wrapper.wrap_width());
  fresh.set_font_spans(wrapper.font_spans(), 0, measurement);
  fresh.initialize(wrapper.text(), measurement);
  fresh.measure_lines(0, fresh.line_count(), measurement);
  if (all) wrapper.measure_lines(0, wrapper.line_count(), measurement);
  const std::vector<LineItem> items = wrapper.lines().items();
  const std::vector<LineItem> expected = fresh.lines().items();
  ASSERT_EQ(items.size(), expected.size()) << step;
  for (std::size_t line = 0; line < items.size(); ++line) {
    if (items[line].measured()) {
      ASSERT_EQ(items[line], expected[line]) << "step " << step << ", line " << line;
    }
  }
  if (all) {
    EXPECT_EQ(wrapper.row_count(), fresh.row_count()) << step;
  }
}

// Random edits of real documents, with pastes large enough to leave their lines estimated, fonts changed over
// estimated and measured lines alike, and lookups that measure the lines they land in: the lines measured hold a
// full wrap's rows, and so do all once the rest are measured.
TEST(TextWrapper, EstimatedLinesMeasuredAfterRandomEditsHoldAFullWrapsRows) {
  const FontOverride bold{ui::FONT_WEIGHT_BOLD, std::nullopt};
  std::string source;
  for (const std::string& document : random_edits::documents()) source += document;
  while (source.size() < ESTIMATED_EDIT_BYTES) source += source;
  auto measurement = std::make_shared<MonospaceMeasurement>();
  TextWrapper wrapper(ui::Font{}, 16, 200);
  wrapper.set_measurement(measurement);
  std::string text = source;
  wrapper.initialize(rope::Rope(text), *measurement);
  std::mt19937 random(11);
  random_edits::Editor editor(11);
  const auto pick = [&](std::size_t below) { return std::uniform_int_distribution<std::size_t>(0, below - 1)(random); };
  const std::size_t steps = random_edits::edit_count(80);
  for (std::size_t step = 0; step < steps; ++step) {
    const std::size_t kind = pick(8);
    if (kind == 0 || kind == 1) {
      // Measured lines: a lookup by offset, by row or by a hit in a row, or a stretch of lines.
      const std::size_t row = pick(wrapper.row_count());
      if (kind == 0) wrapper.offset_to_display_point_with_affinity(pick(text.size() + 1), pick(2) == 0);
      if (kind == 0) wrapper.display_point_to_offset({row, 0, pick(40)});
      if (kind == 1) wrapper.closest_offset_in_row(row, static_cast<float>(pick(200)), *measurement);
      if (kind == 1) {
        const std::size_t first = pick(wrapper.line_count());
        wrapper.measure_lines(first, first + pick(60), *measurement);
      }
    } else if (kind == 2) {
      // A stretch made bold or plain again, over lines of either kind.
      std::vector<FontSpan> spans = wrapper.font_spans()->spans();
      if (!spans.empty() && pick(2) == 0) {
        spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(pick(spans.size())));
      } else {
        std::size_t start = pick(text.size());
        std::size_t end = std::min(text.size(), start + 1 + pick(3000));
        while (start > 0 && !unicode::starts_char(text, start)) --start;
        while (!unicode::starts_char(text, end)) ++end;
        if (std::ranges::none_of(spans, [&](const FontSpan& s) { return s.start <= end && start <= s.end; })) {
          spans.insert(std::ranges::upper_bound(spans, start, {}, &FontSpan::start), FontSpan{start, end, bold});
        }
      }
      wrapper.set_font_spans(std::make_shared<const FontSpanList>(spans), step, *measurement);
    } else {
      // Typing, deleting, cutting and pasting; now and then a large stretch of the documents pasted.
      random_edits::Edit edit = editor.next(text);
      if (kind == 3) {
        std::size_t len = ESTIMATED_EDIT_BYTES + pick(4096);
        while (!unicode::starts_char(source, len)) ++len;
        edit.text = source.substr(0, len);
        // Over as much of the text, which keeps its size.
        edit.end = std::max(edit.end, std::min(text.size(), edit.start + len));
        while (!unicode::starts_char(text, edit.end)) ++edit.end;
      }
      wrapper.adjust_font_spans({edit.start, edit.end}, edit.text.size());
      random_edits::Editor::apply(text, edit);
      wrapper.update(rope::Rope(text), {edit.start, edit.end}, edit.text.size(), *measurement);
    }
    if (step % 20 == 19) expect_measured_like_a_full_wrap(wrapper, *measurement, false, static_cast<int>(step));
  }
  expect_measured_like_a_full_wrap(wrapper, *measurement, true, static_cast<int>(steps));
}

TEST(TextWrapper, EditsInALongParagraphRewrapOnlyTheRowsTheyReach) {
  // One line of many rows, with what makes a row's end hang on the text around it: words longer than a row,
  // punctuation that may not start a row, brackets and quotes with spaces, combining marks, no-break spaces, CJK.
  std::mt19937 random(5);
  const std::vector<std::string> pieces = {
      "word ", "a ", "longerthanarowofeighty ", " ! ", "( ", " )", "\u201C ", "e\u0301", "\u00A0", "\u4E2D\u6587", "-",
      "  ",    "x"};
  std::string text = "  ";
  while (text.size() < 3000) text += pieces[random() % pieces.size()];
  text += "\nnext line";
  MonospaceMeasurement measurement;
  TextWrapper wrapper = wrapped(text, 80, true, measurement);
  ASSERT_GT(wrapper.lines().at(0).row_count(), 200u);
  for (int step = 0; step < 400; ++step) {
    // Typing and deleting inside the paragraph, now and then replacing a stretch of it.
    std::size_t start = std::uniform_int_distribution<std::size_t>(3, text.find('\n'))(random);
    std::size_t end = std::min(text.find('\n'), start + (random() % 4 == 0 ? random() % 30 : random() % 2));
    while (!unicode::starts_char(text, start)) --start;
    while (!unicode::starts_char(text, end)) ++end;
    const std::string inserted = random() % 3 == 0 ? std::string() : pieces[random() % pieces.size()];
    text.replace(start, end - start, inserted);
    const int shaped = measurement.shaped;
    wrapper.update(rope::Rope(text), {start, end}, inserted.size(), measurement);
    const int rewrap = measurement.shaped - shaped;
    const TextWrapper fresh = wrapped(text, 80, true, measurement);
    ASSERT_EQ(wrapper.lines().items(), fresh.lines().items()) << step;
    // A row or a few is measured; the whole paragraph would be hundreds of rows.
    EXPECT_LT(rewrap, 300) << step;
  }
}

// Typing at the very start of a paragraph keeps its indent unless what is typed or what follows it are the leading
// spaces: such an edit mends the rows it reaches, and one that changes the indent wraps the line afresh.
TEST(TextWrapper, AnEditAtTheStartOfALongParagraphRewrapsOnlyTheRowsItReaches) {
  struct Case {
    const char* name;
    std::string indent;
    ByteRange edited;
    std::string inserted;
    bool mended;  // whether only the rows around the edit are measured
  };
  const std::vector<Case> cases = {
      {"a letter typed at the start", "", {0, 0}, "x", true},
      {"a letter typed after the leading spaces", "  ", {2, 2}, "x", true},
      {"a space typed at the start", "", {0, 0}, " ", false},
      {"a letter typed before the leading spaces", "  ", {0, 0}, "x", false},
      {"a space typed among the leading spaces", "  ", {1, 1}, " ", false},
      {"the first letter deleted", "", {0, 1}, "", false},
  };
  std::string words;
  while (words.size() < 3000) words += "word and paragraph ";
  for (const Case& c : cases) {
    std::string text = c.indent + words + "\nnext line";
    MonospaceMeasurement measurement;
    TextWrapper wrapper = wrapped(text, 80, true, measurement);
    text.replace(c.edited.start, c.edited.end - c.edited.start, c.inserted);
    const int shaped = measurement.shaped;
    wrapper.update(rope::Rope(text), c.edited, c.inserted.size(), measurement);
    const int rewrap = measurement.shaped - shaped;
    const TextWrapper fresh = wrapped(text, 80, true, measurement);
    EXPECT_EQ(wrapper.lines().items(), fresh.lines().items()) << c.name;
    if (c.mended) {
      EXPECT_LT(rewrap, 60) << c.name << ": a row or a few measured, not hundreds";
    }
  }
}

// The rows of one line by the plainest greedy fill: the longest run of graphemes from the row's start that fits
// (at least one), ended at the last line-break opportunity inside it that ends a grapheme, on the first row only one
// beyond the indent.
std::vector<std::string> greedy_rows(const std::string& line, float width) {
  const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
  const float indent_width = MonospaceMeasurement::width_of(line.substr(0, indent));
  std::vector<std::size_t> ends;
  for (const unicode::Segment g : unicode::Graphemes(line)) ends.push_back(g.end);
  std::vector<std::size_t> opportunities;
  for (const unicode::LineBreak& b : unicode::line_breaks(line)) {
    if (unicode::is_grapheme_boundary(line, b.offset)) opportunities.push_back(b.offset);
  }
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (true) {
    const float available = start == 0 ? width : width - indent_width;
    auto end = std::ranges::upper_bound(ends, start);
    while (end + 1 != ends.end() &&
           MonospaceMeasurement::width_of(line.substr(start, *(end + 1) - start)) <= available) {
      ++end;
    }
    if (*end == line.size()) break;
    std::size_t row_end = *end;
    const auto opportunity = std::ranges::upper_bound(opportunities, *end);
    if (opportunity != opportunities.begin()) {
      const std::size_t o = *(opportunity - 1);
      if (o > start && (start > 0 || o > indent)) row_end = o;
    }
    rows.push_back(line.substr(start, row_end - start));
    start = row_end;
  }
  rows.push_back(line.substr(start));
  return rows;
}

TEST(TextWrapper, RowsAreTheGreedyFillOfTheirLine) {
  // Words of every length, some longer than a row, punctuation that may not start a row, brackets and quotes with
  // spaces, combining marks (no width), no-break spaces, CJK, and runs of spaces.
  std::mt19937 random(3);
  const std::vector<std::string> pieces = {"word ",
                                           "a ",
                                           "longerthanarowofeighty ",
                                           "medium-sized ",
                                           " ! ",
                                           "( ",
                                           " )",
                                           "\u201C ",
                                           "e\u0301",
                                           "\u00A0",
                                           "\u4E2D\u6587",
                                           "-",
                                           "    ",
                                           "x",
                                           ", ",
                                           "extraordinarily "};
  for (int round = 0; round < 40; ++round) {
    std::string line = round % 4 == 0 ? "   " : "";
    const std::size_t length = 200 + random() % 3000;
    while (line.size() < length) line += pieces[random() % pieces.size()];
    const float width = static_cast<float>(60 + random() % 700);
    MonospaceMeasurement measurement;
    ASSERT_EQ(rows_of(wrapped(line, width, true, measurement)), greedy_rows(line, width))
        << "round " << round << ", width " << width;
  }
}

TEST(TextWrapper, AFullWrapMeasuresEachRowAFewTimes) {
  // Rows of about sixty characters: finding each row's end from the one before it takes a few measurements, not
  // one for every doubling of the row's length and as many to bisect. In lines of three rows or so, the first rows
  // of a line are found from the rows of the lines before it, not by doubling from a word.
  struct Case {
    const char* name;
    int lines;
    std::size_t line_length;  // at least, and up to 60 bytes more in lines of their own
    std::size_t least_rows;
    std::size_t measurements_per_row;  // fewer than
  };
  const std::vector<Case> cases = {
      {"one long paragraph", 1, 20000, 300, 4},
      {"many short paragraphs", 300, 150, 900, 3},
  };
  const std::vector<std::string> words = {"a ", "the ", "draft ", "keeps ", "its ", "shape ", "while ", "writers "};
  std::mt19937 random(9);
  for (const Case& c : cases) {
    std::string text;
    for (int k = 0; k < c.lines; ++k) {
      std::string line;
      const std::size_t length = c.line_length + (c.lines > 1 ? random() % 60 : 0);
      while (line.size() < length) line += words[random() % words.size()];
      text += line + (c.lines > 1 ? "\n" : "");
    }
    MonospaceMeasurement measurement;
    const TextWrapper wrapper = wrapped(text, 600, true, measurement);
    const std::size_t rows = wrapper.row_count();
    ASSERT_GT(rows, c.least_rows) << c.name;
    EXPECT_LT(static_cast<std::size_t>(measurement.shaped), c.measurements_per_row * rows) << c.name;
  }
}

TEST(TextWrapper, EveryLineOfAWrapIsTheGreedyFillOfItsOwn) {
  // Lines whose bytes take very different widths (letters, CJK and combining marks, three bytes in ten pixels or
  // in none, leading spaces), one after another in one wrap: what a line's rows measured never moves the next
  // line's rows.
  std::mt19937 random(5);
  const std::vector<std::vector<std::string>> kinds = {
      {"word ", "a ", "extraordinarily ", ", "},
      {"\u4E2D\u6587", "\u3002", " "},
      {"e\u0301\u0301\u0301 ", "x\u0301"},
      {"longerthanarowofeighty ", "-", "    "},
  };
  for (int round = 0; round < 10; ++round) {
    std::vector<std::string> lines;
    for (int k = 0; k < 12; ++k) {
      const std::vector<std::string>& pieces = kinds[random() % kinds.size()];
      std::string line = k % 5 == 0 ? "  " : "";
      const std::size_t length = random() % 900;
      while (line.size() < length) line += pieces[random() % pieces.size()];
      lines.push_back(line);
    }
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    const float width = static_cast<float>(60 + random() % 500);
    std::vector<std::string> expected;
    for (const std::string& line : lines) std::ranges::copy(greedy_rows(line, width), std::back_inserter(expected));
    MonospaceMeasurement measurement;
    EXPECT_EQ(rows_of(wrapped(text, width, true, measurement)), expected) << "round " << round << ", width " << width;
  }
}

TEST(TextWrapper, AFullWrapLearnsTheWidthsOfTheLettersItMeasures) {
  // Words of narrow and of wide letters mixed in changing shares, so that rows of one width hold very different
  // byte counts: the letters' own widths, learnt from the rows measured, find most rows' ends at the first guess.
  ui::MonospaceTextSystem text_system(10);
  text_system.set_advance('i', 3);
  text_system.set_advance('m', 16);
  TextSystemMeasurement measurement(text_system);
  std::mt19937 random(13);
  const std::vector<std::string> words = {"iii ", "ii ", "mmm ", "mm ", "ami ", "imam "};
  std::string text;
  for (int k = 0; k < 300; ++k) {
    std::string line;
    while (line.size() < 300) line += words[random() % (k % 3 == 0 ? 2 : words.size())];
    text += line + "\n";
  }
  TextWrapper wrapper(ui::Font{}, 16, 600);
  wrapper.initialize(rope::Rope(text), measurement);
  const std::size_t rows = wrapper.row_count();
  ASSERT_GT(rows, 900u);
  EXPECT_LT(static_cast<std::size_t>(text_system.lines_laid_out()), 2.2 * static_cast<double>(rows));
}

TEST(TextWrapper, LongestLineIsTheFirstOfTheLongest) {
  MonospaceMeasurement measurement;
  const TextWrapper wrapper = wrapped("ab\nabcd\nabc\nabcd", std::nullopt, true, measurement);
  EXPECT_EQ(wrapper.lines().summary().longest_len, 4u);
  EXPECT_EQ(wrapper.lines().summary().longest_line, 1u);
}

TEST(TextWrapper, InlineMetricsWrapTheirLineThroughThePlatform) {
  MonospaceMeasurement measurement;
  measurement.boundaries = {{5, 2}, {5, 2}, {0, 0}, {99, 0}};  // out-of-order and out-of-line ends are dropped
  TextWrapper wrapper = wrapped("one\ntwo @chip end\nthree", 100, true, measurement);
  // The chip [8, 13) of line 1, and one across a line break that is ignored.
  wrapper.set_inline_metrics(
      std::make_shared<const std::vector<InlineMetric>>(std::vector<InlineMetric>{{8, 13, 30}, {2, 6, 20}}),
      measurement);
  ASSERT_EQ(measurement.wrapped_lines.size(), 1u);
  EXPECT_EQ(measurement.wrapped_lines[0], (std::vector<std::string>{"two ", "[30/5]", " end"}));
  EXPECT_EQ(rows_of(wrapper), (std::vector<std::string>{"one", "two @", "chip end", "three"}));
  EXPECT_EQ(wrapper.lines().at(1).wrap_indent(), 2u);

  // An equal list changes nothing; an edit over the chip drops it and its line wraps as text again.
  wrapper.set_inline_metrics(
      std::make_shared<const std::vector<InlineMetric>>(std::vector<InlineMetric>{{8, 13, 30}, {2, 6, 20}}),
      measurement);
  EXPECT_EQ(measurement.wrapped_lines.size(), 1u);
  wrapper.adjust_inline_metrics({9, 10}, 0);
  EXPECT_EQ(wrapper.inline_metrics(), (std::vector<InlineMetric>{{2, 6, 20}}));
}

TEST(TextWrapper, FragmentsWithElementsFillRowsWhole) {
  struct Case {
    const char* name;
    std::vector<WrapFragment> fragments;
    float width;
    std::vector<std::size_t> ends;
  };
  const std::vector<Case> cases = {
      {"a row may end before an element, and after it at a space",
       {TextFragment{"two "}, ElementFragment{30, 5}, TextFragment{" end"}},
       60,
       {4, 10}},
      {"an element wider than the row is a row of its own",
       {TextFragment{"ab"}, ElementFragment{500, 3}, TextFragment{"cd"}},
       60,
       {2, 5}},
      {"a line that fits is one row", {ElementFragment{20, 4}, TextFragment{" x"}}, 60, {}},
  };
  MonospaceMeasurement measurement;
  const auto measurer = measurement.line_measurer(ui::Font{}, 16);
  for (const Case& c : cases) {
    std::vector<std::size_t> ends;
    for (const WrapBoundary& boundary : wrap_fragments(c.fragments, c.width, *measurer)) ends.push_back(boundary.ix);
    EXPECT_EQ(ends, c.ends) << c.name;
  }
}

TEST(TextWrapper, WrapsThroughThePlatformTextSystem) {
  ui::MonospaceTextSystem text_system(10);
  TextSystemMeasurement measurement(text_system);
  TextWrapper wrapper(ui::Font{}, 16, 60);
  wrapper.initialize(rope::Rope("hello world foo\ntwo @chip end"), measurement);
  wrapper.set_inline_metrics(std::make_shared<const std::vector<InlineMetric>>(std::vector<InlineMetric>{{20, 25, 30}}),
                             measurement);
  EXPECT_EQ(rows_of(wrapper), (std::vector<std::string>{"hello ", "world ", "foo", "two ", "@chip ", "end"}));
}

TEST(TextSystemMeasurement, RemembersTheWidthsTheLatestWrapsUsed) {
  // Widths of texts in two fonts, then many other texts: each width is the text system's, what was measured lately
  // or used again since is not laid out again, and what nothing used for long is forgotten.
  ui::MonospaceTextSystem text_system(10);
  text_system.set_advance('w', 14);
  TextSystemMeasurement measurement(text_system);
  const FontOverride bold{ui::FONT_WEIGHT_BOLD, std::nullopt};
  const auto measurer = measurement.line_measurer(ui::Font{}, 16);
  const auto text = [](int k) { return "w" + std::to_string(k); };
  const auto width = [&](int k) {
    const std::string s = text(k);
    return k % 2 == 0 ? measurer->width(s) : measurer->styled_width(s, std::vector<FontPiece>{{s.size(), bold}});
  };
  const auto laid_out = [&](int from, int to) {
    const int before = text_system.lines_laid_out();
    for (int k = from; k < to; ++k) {
      EXPECT_EQ(width(k), 14 + 10 * static_cast<float>(text(k).size() - 1)) << k;
    }
    return text_system.lines_laid_out() - before;
  };
  EXPECT_EQ(laid_out(0, 3000), 3000);
  EXPECT_EQ(laid_out(0, 3000), 0);
  EXPECT_EQ(laid_out(3000, 6000), 3000);
  EXPECT_EQ(laid_out(0, 1000), 0);  // used again, so kept
  EXPECT_EQ(laid_out(6000, 9000), 3000);
  EXPECT_EQ(laid_out(0, 1000), 0);
  EXPECT_EQ(laid_out(1000, 3000), 2000);  // used by none of the latest
}

// Bold stretches are measured bold (12 px a character in the test measurer): their rows hold fewer characters, and
// only the lines whose stretches change are wrapped again.
TEST(TextWrapper, FontSpansMeasureRowsInTheirWeight) {
  const FontOverride bold{ui::FONT_WEIGHT_BOLD, std::nullopt};
  const FontOverride italic{std::nullopt, ui::FontStyle::Italic};
  const auto spans = [](std::vector<FontSpan> list) { return std::make_shared<const FontSpanList>(list); };
  // Line 0 [0, 19), line 1 [20, 39), line 2 [40, 47).
  const std::string text = "aaaa bbbb cccc dddd\naaaa bbbb cccc dddd\nplain x";
  MonospaceMeasurement measurement;
  TextWrapper wrapper = wrapped(text, 100, true, measurement);
  EXPECT_EQ(rows_of(wrapper),
            (std::vector<std::string>{"aaaa bbbb ", "cccc dddd", "aaaa bbbb ", "cccc dddd", "plain x"}));

  // The first line bold whole, the second from "bbbb" on in italic (as wide as plain), then bold.
  wrapper.set_font_spans(spans({{0, 19, bold}, {25, 30, italic}, {30, 39, bold}}), 1, measurement);
  EXPECT_EQ(rows_of(wrapper),
            (std::vector<std::string>{"aaaa ", "bbbb ", "cccc ", "dddd", "aaaa bbbb ", "cccc ", "dddd", "plain x"}));
  EXPECT_EQ(wrapper.font_spans_source(), 1u);
  for (std::size_t line = 0; line < wrapper.line_count(); ++line) {
    const LineItem& item = wrapper.lines().at(line);
    const std::size_t start = wrapper.text().line_start(line);
    const std::string content = wrapper.text().line(line);
    for (std::size_t k = 0; k < item.row_count(); ++k) {
      const ByteRange row = item.row(k);
      const std::vector<FontPiece> pieces = font_pieces(*wrapper.font_spans(), start + row.start, start + row.end);
      const std::string shown = content.substr(row.start, row.end - row.start);
      const float width =
          pieces.empty() ? MonospaceMeasurement::width_of(shown) : MonospaceMeasurement::width_of(shown, pieces);
      EXPECT_LE(width, 100) << "line " << line << " row " << k;
    }
  }

  // Equal spans wrap nothing again; spans changed on the last line wrap that line alone.
  const int shaped = measurement.shaped;
  wrapper.set_font_spans(spans({{0, 19, bold}, {25, 30, italic}, {30, 39, bold}}), 2, measurement);
  EXPECT_EQ(measurement.shaped, shaped);
  wrapper.set_font_spans(spans({{0, 19, bold}, {25, 30, italic}, {30, 39, bold}, {40, 45, bold}}), 3, measurement);
  EXPECT_LT(measurement.shaped - shaped, 20) << "one short line measured, not three";
  const TextWrapper fresh = [&] {
    TextWrapper w(ui::Font{}, 16, 100);
    w.set_font_spans(wrapper.font_spans(), 0, measurement);
    w.initialize(wrapper.text(), measurement);
    return w;
  }();
  EXPECT_EQ(wrapper.lines().items(), fresh.lines().items());
}

// A stretch made bold across line breaks changes the rows of every line it reaches, not only the first.
TEST(TextWrapper, FontSpansAcrossLinesRewrapEveryLineTheyReach) {
  const FontOverride bold{ui::FONT_WEIGHT_BOLD, std::nullopt};
  // Line 0 [0, 19), line 1 [20, 39), line 2 [40, 59).
  const std::string text = "aaaa bbbb cccc dddd\naaaa bbbb cccc dddd\naaaa bbbb cccc dddd";
  MonospaceMeasurement measurement;
  TextWrapper wrapper = wrapped(text, 100, true, measurement);
  const auto list = std::make_shared<const FontSpanList>(std::vector<FontSpan>{{15, 45, bold}});
  wrapper.set_font_spans(list, 1, measurement);
  TextWrapper fresh(ui::Font{}, 16, 100);
  fresh.set_font_spans(list, 0, measurement);
  fresh.initialize(rope::Rope(text), measurement);
  EXPECT_EQ(rows_of(wrapper), rows_of(fresh));
  EXPECT_EQ(rows_of(wrapper), (std::vector<std::string>{"aaaa bbbb ", "cccc dddd", "aaaa ", "bbbb ", "cccc ", "dddd",
                                                        "aaaa ", "bbbb cccc ", "dddd"}));
}

TEST(TextWrapper, FontSpansChangedInALongParagraphRewrapOnlyTheRowsTheyReach) {
  const FontOverride bold{ui::FONT_WEIGHT_BOLD, std::nullopt};
  std::mt19937 random(4);
  const std::vector<std::string> words = {"a ", "word ", "paragraph ", "x", "longerthanarowofeighty ", "  "};
  std::string text = "  ";
  while (text.size() < 12000) text += words[random() % words.size()];
  text += "\nnext line";
  const std::size_t line_end = text.find('\n');
  MonospaceMeasurement measurement;
  TextWrapper wrapper = wrapped(text, 120, true, measurement);
  std::vector<FontSpan> spans;
  for (int step = 0; step < 150; ++step) {
    // A stretch made bold or plain again, now and then several at once far apart.
    for (int k = random() % 5 == 0 ? 3 : 1; k > 0; --k) {
      if (!spans.empty() && random() % 2 == 0) {
        spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(random() % spans.size()));
        continue;
      }
      const std::size_t start = 2 + random() % (line_end - 40);
      const std::size_t end = start + 1 + random() % 30;
      if (std::ranges::any_of(spans, [&](const FontSpan& s) { return s.start < end && start < s.end; })) continue;
      spans.insert(std::ranges::upper_bound(spans, start, {}, &FontSpan::start), FontSpan{start, end, bold});
    }
    const auto list = std::make_shared<const FontSpanList>(spans);
    const int shaped = measurement.shaped;
    wrapper.set_font_spans(list, static_cast<std::uint64_t>(step), measurement);
    const int rewrap = measurement.shaped - shaped;
    TextWrapper fresh(ui::Font{}, 16, 120);
    fresh.set_font_spans(list, 0, measurement);
    fresh.initialize(wrapper.text(), measurement);
    const int full = measurement.shaped - shaped - rewrap;
    ASSERT_EQ(wrapper.lines().items(), fresh.lines().items()) << step;
    // The paragraph is a thousand rows; a few changed stretches reach a few of them each.
    EXPECT_LT(rewrap, full / 4) << step;
  }
}

// A span of quoted text that grows by the letter typed after it (its end moving one byte) changes the font of that
// byte alone: the lines it covered before keep their rows, however many they are.
TEST(TextWrapper, AFontSpanThatGrowsRewrapsOnlyTheBytesItGained) {
  const FontOverride italic{std::nullopt, ui::FontStyle::Italic};
  const FontOverride bold{ui::FONT_WEIGHT_BOLD, std::nullopt};
  std::string text;
  for (int line = 0; line < 200; ++line) text += "a quoted line of words that wraps\n";
  const std::size_t last = text.size();
  text += "x";
  MonospaceMeasurement measurement;
  TextWrapper wrapper = wrapped(text, 100, true, measurement);
  const auto list = [](std::vector<FontSpan> spans) { return std::make_shared<const FontSpanList>(spans); };
  wrapper.set_font_spans(list({{0, last - 1, italic}}), 1, measurement);
  struct Case {
    const char* name;
    std::vector<FontSpan> spans;
  };
  const std::vector<Case> cases = {
      {"grown over the last line", {{0, last + 1, italic}}},
      {"shrunk back", {{0, last - 1, italic}}},
      {"cut in two in the same font", {{0, 50, italic}, {50, last - 1, italic}}},
      {"its last line made bold", {{0, last - 35, italic}, {last - 35, last - 1, bold}}},
  };
  for (const Case& c : cases) {
    const int shaped = measurement.shaped;
    wrapper.set_font_spans(list(c.spans), 2, measurement);
    EXPECT_LT(measurement.shaped - shaped, 40) << c.name << ": a line or two measured, not two hundred";
    TextWrapper fresh(ui::Font{}, 16, 100);
    fresh.set_font_spans(wrapper.font_spans(), 0, measurement);
    fresh.initialize(wrapper.text(), measurement);
    EXPECT_EQ(wrapper.lines().items(), fresh.lines().items()) << c.name;
  }
}

TEST(FontSpans, ChangedRangesAreTheBytesShownInAnotherFont) {
  const FontOverride b{ui::FONT_WEIGHT_BOLD, std::nullopt};
  const FontOverride i{std::nullopt, ui::FontStyle::Italic};
  struct Case {
    const char* name;
    std::vector<FontSpan> before, after;
    std::vector<ByteRange> changed;
  };
  const std::vector<Case> cases = {
      {"the same spans", {{0, 4, b}, {6, 10, i}}, {{0, 4, b}, {6, 10, i}}, {}},
      {"a span grown at its end", {{0, 4, b}}, {{0, 6, b}}, {{4, 6}}},
      {"a span shrunk at its start", {{0, 4, b}}, {{2, 4, b}}, {{0, 2}}},
      {"a span cut in two in one font", {{0, 8, b}}, {{0, 3, b}, {3, 8, b}}, {}},
      {"a span's font changed", {{0, 4, b}, {6, 10, b}}, {{0, 4, b}, {6, 10, i}}, {{6, 10}}},
      {"a span taken away and another added", {{2, 4, b}}, {{8, 9, i}}, {{2, 4}, {8, 9}}},
      {"neighbours joined over a gap", {{0, 2, b}, {4, 6, b}}, {{0, 6, b}}, {{2, 4}}},
      {"a span moved along", {{0, 4, b}}, {{1, 5, b}}, {{0, 1}, {4, 5}}},
  };
  for (const Case& c : cases) {
    const FontSpanList before(c.before);
    const FontSpanList after(c.after);
    EXPECT_EQ(changed_font_ranges(before, after), c.changed) << c.name;
    EXPECT_EQ(changed_font_ranges(after, before), c.changed) << c.name << ", the other way";
  }
}

TEST(FontSpans, AdjustAcrossAnEdit) {
  const FontOverride b{ui::FONT_WEIGHT_BOLD, std::nullopt};
  const std::vector<FontSpan> spans = {{0, 4, b}, {6, 10, b}};
  struct Case {
    const char* name;
    ByteRange edited;
    std::size_t inserted;
    std::vector<FontSpan> after;
  };
  const std::vector<Case> cases = {
      {"an insertion between moves the later one", {5, 5}, 3, {{0, 4, b}, {9, 13, b}}},
      {"an insertion at a start moves that one", {6, 6}, 1, {{0, 4, b}, {7, 11, b}}},
      {"an insertion at an end stays out", {4, 4}, 2, {{0, 4, b}, {8, 12, b}}},
      {"an insertion inside grows it", {2, 2}, 2, {{0, 6, b}, {8, 12, b}}},
      {"a replacement inside covers the new text", {7, 9}, 5, {{0, 4, b}, {6, 13, b}}},
      {"a deletion across two keeps their outer parts", {2, 8}, 0, {{0, 2, b}, {2, 4, b}}},
      {"a replacement over one drops it", {5, 11}, 1, {{0, 4, b}}},
  };
  for (const Case& c : cases) EXPECT_EQ(adjust_font_spans(spans, c.edited, c.inserted), c.after) << c.name;
  // Pieces of a range: the spans reaching in and the plain stretches between them; none where no span reaches.
  EXPECT_EQ(font_pieces(FontSpanList(spans), 2, 8), (std::vector<FontPiece>{{2, b}, {2, {}}, {2, b}}));
  EXPECT_TRUE(font_pieces(FontSpanList(spans), 4, 6).empty());
}

// Lists of thousands of spans, in many chunks, moved across random edits and mended in random stretches as the
// wrapper and the decorations move and mend theirs: every list reads as the same spans kept in one plain list, the
// comparison and the changed ranges of two lists sharing chunks tell what the bytes show, and the pieces of a range
// are the fonts of its bytes.
TEST(FontSpans, ChunkedListsReadAsTheirSpans) {
  const std::vector<FontOverride> fonts = {{ui::FONT_WEIGHT_BOLD, std::nullopt},
                                           {std::nullopt, ui::FontStyle::Italic},
                                           {ui::FONT_WEIGHT_BOLD, ui::FontStyle::Italic}};
  std::mt19937 random(11);
  // Spans over [from, to), apart and joined where they meet in one font, as the decorations give them.
  const auto random_spans = [&](std::size_t from, std::size_t to) {
    std::vector<FontSpan> spans;
    for (std::size_t at = from + random() % 4; at < to; at += random() % 6) {
      const std::size_t end = std::min(to, at + 1 + random() % 8);
      const FontSpan span{at, end, fonts[random() % fonts.size()]};
      if (!spans.empty() && spans.back().end == at && spans.back().font == span.font) {
        spans.back().end = end;
      } else {
        spans.push_back(span);
      }
      at = end;
    }
    return spans;
  };
  // The font of each byte of a text `size` long.
  const auto bytes_of = [](const std::vector<FontSpan>& spans, std::size_t size) {
    std::vector<FontOverride> bytes(size);
    for (const FontSpan& s : spans) std::fill(bytes.begin() + s.start, bytes.begin() + std::min(s.end, size), s.font);
    return bytes;
  };
  // The ranges of the bytes shown in different fonts, neighbours joined.
  const auto differing = [](const std::vector<FontOverride>& before, const std::vector<FontOverride>& after) {
    std::vector<ByteRange> differ;
    for (std::size_t at = 0; at < before.size(); ++at) {
      if (before[at] == after[at]) continue;
      if (!differ.empty() && differ.back().end == at) {
        ++differ.back().end;
      } else {
        differ.push_back({at, at + 1});
      }
    }
    return differ;
  };
  const auto well_formed = [](const std::vector<FontSpan>& spans) {
    for (std::size_t k = 0; k < spans.size(); ++k) {
      if (spans[k].start >= spans[k].end || (k > 0 && spans[k - 1].end > spans[k].start)) return false;
    }
    return true;
  };

  std::size_t size = 20'000;
  FontSpanList kept(random_spans(0, size));
  std::vector<FontSpan> plain = kept.spans();
  ASSERT_GT(plain.size(), 1'500u);
  for (int step = 0; step < 60; ++step) {
    const std::size_t start = random() % (size + 1);
    const std::size_t end = std::min(size, start + (random() % 4 == 0 ? random() % 3'000 : random() % 3));
    const std::size_t inserted = random() % 3 == 0 ? random() % 2'000 : random() % 3;
    // Both move across the edit; one is mended where the edit fell, or, every few steps, somewhere else too.
    const std::vector<FontSpan> kept_spans = plain;
    const std::size_t size_before = size;
    const FontSpanList moved = kept.adjusted({start, end}, inserted);
    plain = adjust_font_spans(plain, {start, end}, inserted);
    size = size - (end - start) + inserted;
    ASSERT_EQ(moved.spans(), plain) << step;
    ASSERT_EQ(moved.size(), plain.size()) << step;
    // Mended where the edit fell, and every few steps in further stretches after it, in one splice.
    std::vector<FontStretch> stretches;
    std::vector<FontOverride> expected = bytes_of(plain, size);
    for (std::size_t from = start; from <= size && stretches.size() < (step % 4 == 0 ? 4u : 1u);) {
      const std::size_t to = std::min(size, from + (stretches.empty() ? inserted : random() % 500));
      stretches.push_back({from, to, random() % 3 == 0 ? moved.within(from, to) : random_spans(from, to)});
      std::fill(expected.begin() + from, expected.begin() + to, FontOverride{});
      for (const FontSpan& s : stretches.back().fonts)
        std::fill(expected.begin() + s.start, expected.begin() + s.end, s.font);
      from = to + 1 + random() % (random() % 2 == 0 ? 20 : 3'000);
    }
    const FontSpanList mended = moved.spliced(stretches);
    const std::vector<FontSpan> mended_spans = mended.spans();
    ASSERT_TRUE(well_formed(mended_spans)) << step;
    ASSERT_EQ(bytes_of(mended_spans, size), expected) << step;
    ASSERT_EQ(mended.size(), mended_spans.size()) << step;

    EXPECT_EQ(moved == mended, plain == mended_spans) << step;
    EXPECT_TRUE(moved == FontSpanList(plain)) << step;
    ASSERT_EQ(changed_font_ranges(moved, mended), differing(bytes_of(plain, size), expected)) << step;
    ASSERT_EQ(changed_font_ranges(mended, moved), differing(expected, bytes_of(plain, size))) << step;
    // The list before the edit shares the chunks past it with the moved one, at other offsets.
    const std::size_t longest = std::max(size, size_before);
    EXPECT_EQ(kept == moved, kept_spans == plain) << step;
    ASSERT_EQ(changed_font_ranges(kept, moved), differing(bytes_of(kept_spans, longest), bytes_of(plain, longest)))
        << step;
    // The pieces of a stretch around the edit and of one anywhere.
    for (std::size_t from : {start, static_cast<std::size_t>(random() % (size + 1))}) {
      const std::size_t to = std::min(size, from + 1 + random() % 700);
      const std::vector<FontPiece> pieces = font_pieces(mended, from, to);
      std::vector<FontOverride> shown;
      for (const FontPiece& piece : pieces) shown.insert(shown.end(), piece.len, piece.font);
      const std::vector<FontOverride> wanted(expected.begin() + from, expected.begin() + to);
      if (std::ranges::all_of(wanted, &FontOverride::empty)) {
        EXPECT_TRUE(pieces.empty()) << step;
      } else {
        EXPECT_EQ(shown, wanted) << step;
      }
    }
    kept = random() % 2 == 0 ? mended : moved;
    plain = kept.spans();
  }
}

TEST(InlineMetrics, AdjustAcrossAnEdit) {
  const std::vector<InlineMetric> metrics = {{0, 4, 1}, {6, 8, 2}, {10, 12, 3}};
  struct Case {
    const char* name;
    ByteRange edited;
    std::size_t inserted;
    std::vector<InlineMetric> after;
  };
  const std::vector<Case> cases = {
      {"an insertion between moves the later ones", {5, 5}, 3, {{0, 4, 1}, {9, 11, 2}, {13, 15, 3}}},
      {"an insertion at a start moves that one", {6, 6}, 1, {{0, 4, 1}, {7, 9, 2}, {11, 13, 3}}},
      {"a deletion overlapping one drops it", {7, 9}, 0, {{0, 4, 1}, {8, 10, 3}}},
      {"an insertion at an end keeps that one", {4, 4}, 2, {{0, 4, 1}, {8, 10, 2}, {12, 14, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(adjust_inline_metrics(metrics, c.edited, c.inserted), c.after) << c.name;
  const std::size_t huge = std::numeric_limits<std::size_t>::max() - 4;
  EXPECT_TRUE(adjust_inline_metrics({{huge, huge + 2, 1}}, {0, 0}, 10).empty());
}

}  // namespace
}  // namespace base::input::display_map::text_wrapper
