// Indent guides of a code editor: one stroke per indent level on the first row of each line; blank lines carry
// the guides above, an unindented line ends them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/base/element/input_fixture.h"

namespace base::input::element {
namespace {

using Fixture = testing::InputFixture<kind::EditorMode>;

// Each guide as (x, top, bottom) relative to the text area's top left corner.
struct Guide {
  float x, top, bottom;
  bool operator==(const Guide&) const = default;
};

std::vector<Guide> guides(Fixture& f) {
  std::vector<Guide> out;
  const ui::Point origin = f.state().input_bounds.origin;
  for (const ui::Path& path : f.primitives<ui::Path>()) {
    if (!path.stroke) continue;
    for (const auto& contour : path.contours) {
      out.push_back({contour.front().x - origin.x, contour.front().y - origin.y, contour.back().y - origin.y});
    }
  }
  return out;
}

TEST(IndentGuides, OneGuidePerLevelOnTheFirstRowCarriedOverBlankLines) {
  // 10 px per character; the text starts at x 6 after the gutter; rows are h high. The fourth line wraps.
  Fixture f(ui::Size{200, 400});
  f.set_text("a\n      six\n\n    " + std::string(30, 'w') + "\nend");
  f.update([](auto& s, auto&) {
    auto& editor = s.mode.kind().template emplace<mode::CodeEditor>();
    editor.line_numbers = false;
    editor.folding = false;
    editor.tab_size.tab_size = 4;
  });
  f.settle();
  const float h = f.state().last_layout->line_height;
  ASSERT_GE((*f.state().last_layout->lines)[3].row_count(), 2u) << "the fourth line wraps";
  const std::vector<Guide> expected = {
      {6, h, 2 * h},     {46, h, 2 * h},      // six spaces at tab size 4: two levels
      {6, 2 * h, 3 * h}, {46, 2 * h, 3 * h},  // the blank line repeats them
      {6, 3 * h, 4 * h},                      // four spaces: one level, on the first row only
  };
  EXPECT_EQ(guides(f), expected);

  f.update([](auto& s, auto&) { s.mode.code_editor()->indent_guides = false; });
  f.settle();
  EXPECT_TRUE(guides(f).empty());
}

}  // namespace
}  // namespace base::input::element
