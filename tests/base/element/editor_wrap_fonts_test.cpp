// Rows of bold and italic text in the editor, laid out by the Qt text system: the soft wrap measures each stretch
// in the weight and style it is drawn in, so no row runs past the wrap width.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/base/element/input_fixture.h"
#include "tests/ui_qt/qt_app.h"
#include "ui/qt/qt_text_system.h"

namespace base::input::element {
namespace {

using FontsFixture = testing::InputFixture<kind::EditorMode>;

// The heading and plain lines hold the same words, so their row counts can be compared. The other
// two lines put bold over a whole line, then bold and italic stretches inside a plain one, where
// the font changes partway along.
TEST(EditorWrapFontsTest, BoldAndHeadingRowsFitTheWrapWidth) {
  ensure_qt_app();
  auto text_system = std::make_shared<ui::QtTextSystem>();
  const std::string heading = "# A heading long enough to wrap over several rows of a narrow window";
  const std::string plain = "A heading long enough to wrap over several rows of a narrow window";
  const std::string strong = "**Strong words, all of them drawn in bold, that fill a few rows here**";
  const std::string mixed = "Plain words then **a bold stretch** and _slanted words in italic_ then plain again";
  const std::string text = heading + "\n" + plain + "\n" + strong + "\n" + mixed;
  ui::HighlightStyle bold;
  bold.font_weight = ui::FONT_WEIGHT_BOLD;
  ui::HighlightStyle italic;
  italic.font_style = ui::FontStyle::Italic;
  // Offsets are into the joined text. Searching for "**a bold" with its asterisks skips the strong
  // line, which opens with "**Strong".
  const std::size_t strong_start = text.find(strong), bold_start = text.find("**a bold"),
                    italic_start = text.find("_slanted");
  std::vector<decorations::TextDecoration> marks = {
      {{0, heading.size()}, bold},
      {{strong_start, strong_start + strong.size()}, bold},
      {{bold_start, bold_start + std::string("**a bold stretch**").size()}, bold},
      {{italic_start, italic_start + std::string("_slanted words in italic_").size()}, italic},
  };

  // Each width breaks the lines at different words, so the fit does not rest on one lucky break.
  for (const float width : {220.0f, 300.0f, 410.0f}) {
    SCOPED_TRACE(width);
    FontsFixture f{ui::Size{width, 600}, text_system};
    f.set_text(text);
    // The id is kept so that the same collection can be emptied further down.
    decorations::DecorationCollectionId id = 0;
    f.update([&](auto& s, auto&) { id = s.extras.text_decorations.create(marks); });
    f.settle();
    const layout::LastLayout& last = *f.state().last_layout;
    ASSERT_TRUE(last.wrap_width);
    ASSERT_EQ(last.lines->size(), 4u);
    for (std::size_t line = 0; line < last.lines->size(); ++line) {
      const auto& laid_out = (*last.lines)[line];
      for (std::size_t k = 0; k < laid_out.row_count(); ++k) {
        // Rows after a line's first are drawn shifted right by the wrap indent, which uses up part
        // of the wrap width and so counts towards the fit.
        const float indent = k == 0 ? 0 : laid_out.wrap_indent_x;
        EXPECT_LE(indent + laid_out.row(k).width, *last.wrap_width + 0.01f) << "line " << line << ", row " << k;
      }
    }
    const std::size_t bold_rows = (*last.lines)[0].row_count();
    EXPECT_GE(bold_rows, (*last.lines)[1].row_count()) << "bold takes more room than plain";

    // Plain again: the lines are measured anew in the plain font.
    f.update([&](auto& s, auto&) { s.extras.text_decorations.set(id, {}); });
    // The layout is brought up to date before it is read, and fetched from the state again, since
    // `last` was bound while the decorations were still there.
    f.settle();
    EXPECT_TRUE(f.state().display_map.wrapper().font_spans()->empty());
    EXPECT_LE((*f.state().last_layout->lines)[0].row_count(), bold_rows);
  }
}

}  // namespace
}  // namespace base::input::element
