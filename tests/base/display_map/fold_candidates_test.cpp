// The fold candidates of a document editor with a highlighter: all of them once when the highlighter is new, then
// only those of the lines each edit touched, while the folds elsewhere stay folded.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/base/element/rendered_editor.h"

namespace fold_candidates_test {

using base::input::ByteRange;
using base::input::display_map::LineRange;
using base::input::state::RangeEdit;
using test_support::Editor;
using test_support::EditorCx;

// A line that starts with "#" folds the two lines below it. Records every range it is asked about.
struct HeadingFolds : base::input::mode::SyntaxHighlighter {
  explicit HeadingFolds(std::vector<ByteRange>& asked) : asked(asked) {}
  void update(std::optional<base::input::rope_ext::InputEdit>, const rope::Rope&, bool, ui::Window&,
              ui::App&) override {}
  void update_batch(const std::vector<std::pair<base::input::rope_ext::InputEdit, rope::Rope>>&, bool, ui::Window&,
                    ui::App&) override {}
  std::vector<LineRange> fold_candidates_in(std::size_t start, std::size_t end, const rope::Rope& text) override {
    asked.push_back({start, end});
    std::vector<LineRange> out;
    for (std::size_t line = text.offset_to_point(start).row; line <= text.offset_to_point(end).row; ++line) {
      if (text.line(line).starts_with("#")) out.push_back({line, line + 3});
    }
    return out;
  }
  std::vector<ByteRange>& asked;
};

struct FoldingEditor : test_support::RenderedEditor {
  std::vector<ByteRange> asked;
  explicit FoldingEditor(const std::string& text) : RenderedEditor(text, 0) {
    update([&](Editor& s, EditorCx&) {
      auto& code = s.mode.kind().emplace<base::input::mode::CodeEditor>();
      *code.highlighter->borrow_mut() = std::make_unique<HeadingFolds>(asked);
    });
    draw();
  }
  const std::vector<LineRange>& candidates() { return state().display_map.fold_map().candidates(); }
  void edit(std::vector<RangeEdit> batch) {
    asked.clear();
    update([&](Editor& s, EditorCx& cx) { s.replace_text_in_ranges(std::move(batch), window, cx); });
    draw();
  }
};

TEST(FoldCandidates, FollowEachEditWithoutAskingForTheWholeTextAgain) {
  FoldingEditor f("# a\nb\nc\n# d\ne\nf\ng");
  EXPECT_EQ(f.asked, (std::vector<ByteRange>{{0, f.state().text.len()}})) << "a new highlighter is asked once";
  EXPECT_EQ(f.candidates(), (std::vector<LineRange>{{0, 3}, {3, 6}}));

  f.asked.clear();
  f.keys("right");
  EXPECT_TRUE(f.asked.empty()) << "frames ask nothing";

  const std::size_t line_5 = f.state().text.line_start(5);
  f.edit({{{line_5, line_5}, "# "}});
  EXPECT_EQ(f.asked, (std::vector<ByteRange>{{line_5, line_5 + 2}})) << "only the edited line";
  // The range around the edit goes with it: the highlighter was asked only about the edited line.
  EXPECT_EQ(f.candidates(), (std::vector<LineRange>{{0, 3}, {5, 8}}));

  f.edit({{{0, 1}, ""}});
  EXPECT_EQ(f.candidates(), (std::vector<LineRange>{{5, 8}})) << "line 0 no longer folds";
}

TEST(FoldCandidates, ABatchKeepsTheFoldsBetweenItsEditsAndAsksAtTheFinalPlaces) {
  FoldingEditor f("# h0\nx\nx\n# h3\nx\nx\nx\nx\nx\nlast");
  f.update([](Editor& s, EditorCx&) {
    s.display_map.fold_map().set_folded(3, true);
    s.display_map.refresh_folds();
  });
  const std::size_t line_8 = f.state().text.line_start(8);
  f.edit({{{0, 0}, "\n"}, {{line_8, line_8}, "# "}});

  EXPECT_EQ(f.state().display_map.fold_map().folded(), (std::vector<LineRange>{{4, 7}})) << "moved down, still folded";
  EXPECT_EQ(f.asked, (std::vector<ByteRange>{{0, 1}, {line_8 + 1, line_8 + 3}}));
  EXPECT_EQ(f.candidates(), (std::vector<LineRange>{{1, 4}, {4, 7}, {9, 12}}));
  const std::vector<std::size_t>& shown = f.state().last_layout->visible_rows;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 5u) + std::count(shown.begin(), shown.end(), 6u), 0)
      << "lines 5 and 6 stay hidden";
}

}  // namespace fold_candidates_test
