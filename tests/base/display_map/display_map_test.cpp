#include "base/input/editor/display_map/display_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/monospace_measurement.h"

namespace base::input::display_map {
namespace {

using testing::MonospaceMeasurement;
using text_wrapper::RowRange;

// Ten unwrapped lines "line0" to "line9", each one row, with the given foldable ranges.
class DisplayMapTest : public ::testing::Test {
 protected:
  DisplayMapTest() : map_(text_wrapper::TextWrapper(ui::Font{}, 16, std::nullopt)) {
    for (int i = 0; i < 10; ++i) text_ += (i ? "\nline" : "line") + std::to_string(i);
    map_.wrapper().initialize(rope::Rope(text_), measurement_);
    map_.refresh_folds();
  }

  void fold(std::vector<LineRange> candidates, const std::vector<std::size_t>& lines) {
    map_.fold_map().set_candidates(std::move(candidates));
    for (std::size_t line : lines) map_.fold_map().set_folded(line, true);
    map_.refresh_folds();
  }

  // Edits the text as the input does: folds first, with the old text, then the rope and the wrapper.
  void edit(std::size_t start, std::size_t end, const std::string& inserted) {
    const rope::Rope old_text(text_);
    map_.adjust_folds_for_edit(old_text, {start, end}, inserted);
    text_.replace(start, end - start, inserted);
    map_.on_text_changed(rope::Rope(text_), {start, end}, inserted.size(), measurement_);
  }

  std::vector<std::size_t> lines_of_display_rows() const {
    std::vector<std::size_t> lines;
    for (std::size_t row = 0; row < map_.display_row_count(); ++row)
      lines.push_back(map_.display_row_to_buffer_line(row));
    return lines;
  }

  std::string text_;
  MonospaceMeasurement measurement_;
  DisplayMap map_;
};

TEST_F(DisplayMapTest, WithoutFoldsDisplayRowsAreWrapRows) {
  EXPECT_EQ(map_.display_row_count(), 10u);
  EXPECT_EQ(lines_of_display_rows(), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(map_.buffer_pos_to_display_pos(3, 2), (DisplayPosition{3, 2}));
  EXPECT_EQ(map_.buffer_pos_to_display_pos(30, 99), (DisplayPosition{9, 5}));  // clamped to the last line's end
  EXPECT_EQ(map_.buffer_line_to_display_row_range(4), (RowRange{4, 5}));
  EXPECT_EQ(map_.buffer_line_to_display_row_range(10), std::nullopt);
  EXPECT_EQ(map_.buffer_line_to_display_row(12), 9u);
}

TEST_F(DisplayMapTest, AFoldHidesTheLinesInside) {
  fold({{0, 5}}, {0});
  EXPECT_EQ(map_.fold_map().hidden(), (std::vector<HiddenRows>{{1, 5, 0}}));
  EXPECT_EQ(map_.display_row_count(), 6u);
  EXPECT_EQ(lines_of_display_rows(), (std::vector<std::size_t>{0, 5, 6, 7, 8, 9}));
  EXPECT_EQ(map_.buffer_line_to_display_row_range(3), std::nullopt);
  EXPECT_EQ(map_.buffer_line_to_display_row_range(5), (RowRange{1, 2}));
  EXPECT_EQ(map_.buffer_pos_to_display_pos(3, 7), (DisplayPosition{0, 0}));
  EXPECT_EQ(map_.buffer_pos_to_display_pos(6, 2), (DisplayPosition{2, 2}));
  EXPECT_EQ(map_.buffer_line_to_display_row(3), 0u);
  EXPECT_EQ(map_.wrap_map().visible_wrap_row_count_for_line(3, map_.fold_map()), 0u);
  EXPECT_EQ(map_.wrap_map().visible_wrap_row_count_for_line(5, map_.fold_map()), 1u);
}

TEST_F(DisplayMapTest, FoldShapes) {
  struct Case {
    const char* name;
    std::vector<LineRange> candidates;
    std::vector<std::size_t> folded;
    std::vector<HiddenRows> hidden;
    std::vector<std::size_t> lines;
  };
  const std::vector<Case> cases = {
      {"a fold of two lines hides nothing", {{3, 4}}, {3}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"a fold past the last line hides every row after its start",
       {{6, 40}},
       {6},
       {{7, 10, 0}},
       {0, 1, 2, 3, 4, 5, 6}},
      {"folds whose rows touch become one block", {{0, 3}, {2, 5}}, {0, 2}, {{1, 5, 0}}, {0, 5, 6, 7, 8, 9}},
      {"separate folds count the rows before them",
       {{0, 3}, {5, 8}},
       {0, 5},
       {{1, 3, 0}, {6, 8, 2}},
       {0, 3, 4, 5, 8, 9}},
      {"a line that is no candidate does not fold", {{0, 3}}, {1}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    fold(c.candidates, c.folded);
    // While nothing is folded the hidden rows are not looked at.
    if (map_.fold_map().active()) {
      EXPECT_EQ(map_.fold_map().hidden(), c.hidden) << c.name;
    }
    EXPECT_EQ(lines_of_display_rows(), c.lines) << c.name;
    for (std::size_t line : c.folded) map_.fold_map().set_folded(line, false);
    map_.refresh_folds();
  }
}

TEST_F(DisplayMapTest, FoldingAndUnfolding) {
  fold({{2, 6}}, {2, 2});
  EXPECT_EQ(map_.fold_map().folded(), (std::vector<LineRange>{{2, 6}}));
  map_.fold_map().set_folded(7, false);
  EXPECT_TRUE(map_.fold_map().dirty());
  map_.toggle_fold(2);
  EXPECT_TRUE(map_.fold_map().folded().empty());
  map_.toggle_fold(2);
  EXPECT_EQ(map_.display_row_count(), 7u);
  // New candidates without the folded start unfold it at the next refresh.
  map_.fold_map().set_candidates({{3, 6}});
  map_.refresh_folds();
  EXPECT_EQ(map_.display_row_count(), 10u);
}

TEST_F(DisplayMapTest, EditsMoveAndRemoveFolds) {
  struct Case {
    const char* name;
    std::size_t start;
    std::size_t end;
    std::string inserted;
    std::vector<LineRange> folded;
  };
  // "lineN" starts at 6 * N; the fold is (3, 6).
  const std::vector<Case> cases = {
      {"two line breaks above move it down by 2", 6, 6, "a\nb\n", {{5, 8}}},
      {"joining two lines above moves it up", 11, 12, "", {{2, 5}}},
      {"an edit on its start line removes it", 19, 20, "x", {}},
      {"an edit inside removes it", 26, 27, "", {}},
      {"an edit on its end line removes it", 37, 37, "x", {}},
      {"an edit below leaves it", 45, 45, "\n\n", {{3, 6}}},
  };
  for (const Case& c : cases) {
    text_.clear();
    for (int i = 0; i < 10; ++i) text_ += (i ? "\nline" : "line") + std::to_string(i);
    map_ = DisplayMap(text_wrapper::TextWrapper(ui::Font{}, 16, std::nullopt));
    map_.wrapper().initialize(rope::Rope(text_), measurement_);
    fold({{3, 6}}, {3});
    edit(c.start, c.end, c.inserted);
    EXPECT_EQ(map_.fold_map().folded(), c.folded) << c.name;
    EXPECT_EQ(map_.display_row_count(), map_.wrapper().row_count() - (c.folded.empty() ? 0 : 2)) << c.name;
  }
}

TEST_F(DisplayMapTest, SoftWrapRehidesTheFoldedRows) {
  fold({{1, 4}}, {1});
  EXPECT_EQ(map_.display_row_count(), 8u);
  // At 30 px "line2" and "line3" take two rows each; so does every other line.
  map_.wrapper().set_wrap_width(30, measurement_);
  map_.refresh_folds();
  EXPECT_EQ(map_.fold_map().hidden(), (std::vector<HiddenRows>{{4, 8, 0}}));
  EXPECT_EQ(map_.display_row_count(), 16u);
  EXPECT_EQ(map_.buffer_line_to_display_row_range(4), (RowRange{4, 6}));
  EXPECT_EQ(map_.display_row_to_buffer_line(5), 4u);
  EXPECT_EQ(map_.buffer_pos_to_display_pos(4, 4), (DisplayPosition{5, 1}));
}

// The input's edits through the map: each edit's rows wait for their first reader, and the fonts the frame gives
// the new text are measured in by the first wrap. Rows always equal a fresh wrap of the text in its fonts, whether
// the rows were read before the fonts came or not, and a pasted paragraph is measured once, not twice.
TEST(DisplayMapEdits, AnEditsRowsWaitForTheFontsOfItsText) {
  using text_wrapper::FontSpan;
  const text_wrapper::FontOverride bold{ui::FONT_WEIGHT_BOLD, std::nullopt};
  std::mt19937 random(7);
  const std::vector<std::string> words = {"a ", "word ", "paragraph ", "x", "longerthanarowofeighty ", "  ", "\n"};
  const auto prose = [&](std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += words[random() % (words.size() - 1)];
    return out;
  };
  // About one word in six of [from, to) bold, chosen afresh.
  const auto bold_words = [&](const std::string& text, std::size_t from, std::size_t to) {
    std::vector<FontSpan> spans;
    for (std::size_t at = from; at < to;) {
      const std::size_t end = std::min(text.find_first_of(" \n", at), to);
      if (end > at && random() % 6 == 0) spans.push_back({at, end, bold});
      at = end + 1;
    }
    return spans;
  };
  const auto measurement = std::make_shared<MonospaceMeasurement>();
  const auto fresh_rows = [&](const std::string& text, const text_wrapper::FontSpans& spans) {
    text_wrapper::TextWrapper fresh(ui::Font{}, 16, 120);
    fresh.set_font_spans(spans, 0, *measurement);
    fresh.initialize(rope::Rope(text), *measurement);
    return fresh.lines().items();
  };
  // Follows one edit and gives the fonts, the rows read in between or not; returns the measurements it took.
  const auto follow = [&](DisplayMap& map, const rope::Rope& old_text, ByteRange edited, const std::string& inserted,
                          const rope::Rope& new_text, const text_wrapper::FontSpans& spans, std::uint64_t source,
                          bool read_between) {
    const int shaped = measurement->shaped;
    map.follow_edit(old_text, edited, inserted, new_text);
    if (read_between) {
      EXPECT_EQ(map.wrapper().text().len(), new_text.len());
    }
    map.set_font_spans(spans, source, *measurement);
    return measurement->shaped - shaped;
  };

  std::string text = prose(3000) + "\n" + prose(200);
  std::vector<FontSpan> spans;
  DisplayMap map(text_wrapper::TextWrapper(ui::Font{}, 16, 120));
  map.wrapper().initialize(rope::Rope(text), *measurement);
  map.set_measurement(measurement);
  for (std::uint64_t step = 1; step <= 60; ++step) {
    const bool paste = step % 10 == 0;
    const std::size_t start = random() % (text.size() + 1);
    const std::size_t end = std::min(text.size(), start + (random() % 3 == 0 ? random() % 400 : random() % 3));
    const std::string inserted = paste ? prose(5000) : prose(random() % 4);
    const rope::Rope old_text(text);
    text.replace(start, end - start, inserted);
    const rope::Rope new_text(text);
    if (paste) {
      // The pasted text gets its fonts; those around it stay as they were, moved by the edit.
      std::vector<FontSpan> after = text_wrapper::adjust_font_spans(spans, {start, end}, inserted.size());
      const std::vector<FontSpan> pasted = bold_words(text, start, start + inserted.size());
      after.insert(std::ranges::upper_bound(after, start, {}, &FontSpan::start), pasted.begin(), pasted.end());
      spans = std::move(after);
    } else {
      spans = bold_words(text, 0, text.size());
    }
    const auto list = std::make_shared<const text_wrapper::FontSpanList>(spans);
    if (paste) {
      // The same paste with its rows read before the fonts come is measured twice: plain, then in its fonts.
      DisplayMap read_first = map;
      const int twice = follow(read_first, old_text, {start, end}, inserted, new_text, list, step, true);
      const int once = follow(map, old_text, {start, end}, inserted, new_text, list, step, false);
      EXPECT_LT(once * 3, twice * 2) << "the paste of step " << step;
      ASSERT_EQ(read_first.wrapper().lines().items(), map.wrapper().lines().items()) << step;
    } else {
      follow(map, old_text, {start, end}, inserted, new_text, list, step, step % 3 == 0);
    }
    ASSERT_EQ(map.wrapper().lines().items(), fresh_rows(text, list)) << step;
    EXPECT_EQ(map.display_row_count(), map.wrapper().row_count());
  }
}

TEST(FoldMap, NearestVisibleDisplayRow) {
  FoldMap folds;
  EXPECT_EQ(folds.nearest_visible_display_row(5), 0u);  // nothing at all
  folds.set_candidates({{0, 3}});
  folds.set_folded(0, true);
  folds.set_hidden_rows(10, {{1, 3}, {6, 8}});
  const std::vector<std::pair<std::size_t, std::size_t>> cases = {{0, 0}, {1, 0}, {2, 0}, {3, 1},  {6, 3},
                                                                  {7, 3}, {8, 4}, {9, 5}, {10, 5}, {50, 5}};
  for (auto [wrap_row, display_row] : cases)
    EXPECT_EQ(folds.nearest_visible_display_row(wrap_row), display_row) << wrap_row;
}

}  // namespace
}  // namespace base::input::display_map
