// What the text element draws of a layout's syntax highlighter and diagnostics: the highlighter's colours for the
// visible lines, asked once a frame for lines in a row, and the diagnostics' wavy underlines; without a
// highlighter, neither.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/input/element/text_element.h"
#include "tests/base/element/input_fixture.h"

namespace base::input::element {
namespace syntax_rendering_test {

// The tests recognise what was drawn by these two colours, so they must differ from each other and
// from the plain text colour.
const ui::Hsla KEYWORD{0.6f, 1, 0.4f, 1};
const ui::Hsla ERROR{0, 1, 0.5f, 1};

// Colours every "let" and leaves the rest plain; counts its calls.
struct Keywords : mode::SyntaxHighlighter {
  explicit Keywords(int& calls) : calls(calls) {}
  // Nothing is kept between edits: highlights() reads the rope it is handed on each call, so both
  // update hooks can stay empty.
  void update(std::optional<rope_ext::InputEdit>, const rope::Rope&, bool, ui::Window&, ui::App&) override {}
  void update_batch(const std::vector<std::pair<rope_ext::InputEdit, rope::Rope>>&, bool, ui::Window&,
                    ui::App&) override {}
  std::vector<display_map::LineRange> fold_candidates_in(std::size_t, std::size_t, const rope::Rope&) override {
    return {};
  }
  // Returns pieces that join without gaps from start to end, in absolute offsets, while find()
  // works relative to the slice. For the fixture's whole text, 0 to 15, they are 0..3 coloured,
  // 3..10 plain, 10..13 coloured and 13..15 plain.
  std::vector<ui::Highlight> highlights(std::size_t start, std::size_t end, const rope::Rope& text,
                                        const highlighting::HighlightStyleResolver&) override {
    ++calls;
    const std::string part = text.slice(start, end);
    std::vector<ui::Highlight> out;
    std::size_t at = start;
    for (std::size_t found = part.find("let"); found != std::string::npos; found = part.find("let", found + 3)) {
      // Skipped when the word begins right where the last piece ended, which would otherwise add
      // an empty piece.
      if (start + found > at) out.push_back({at, start + found, {}});
      ui::HighlightStyle keyword;
      keyword.color = KEYWORD;
      out.push_back({start + found, start + found + 3, keyword});
      at = start + found + 3;
    }
    if (at < end) out.push_back({at, end, {}});
    return out;
  }
  // Refers to the fixture's counter, so a test can read and reset it without reaching into the
  // editor that owns the highlighter.
  int& calls;
};

struct SyntaxRendering : ::testing::Test {
  testing::InputFixture<kind::EditorMode> f{ui::Size{300, 100}};
  int calls = 0;

  SyntaxRendering() {
    f.set_text("let a = b\nlet c");
    f.update([&](auto& s, auto&) {
      auto& code = s.mode.kind().template emplace<mode::CodeEditor>();
      *code.highlighter->borrow_mut() = std::make_unique<Keywords>(calls);
      // The diagnostics are reset against the current text, so the text is set before this and the
      // error inserted after it. Bytes 4..5 of the first line are the "a".
      code.diagnostics.reset(s.text);
      diagnostics::Diagnostic error;
      error.severity = diagnostics::DiagnosticSeverity::Error;
      code.diagnostics.insert({{error, {4, 5}}});
      s.editor_style.diagnostic_error = ERROR;
    });
  }
  // Adds up glyphs rather than runs, so the result does not depend on how the glyphs are grouped
  // when drawn.
  std::size_t keyword_glyphs() {
    std::size_t n = 0;
    for (const ui::GlyphRun& run : f.primitives<ui::GlyphRun>()) n += run.color == KEYWORD ? run.glyphs.size() : 0;
    return n;
  }
};

TEST_F(SyntaxRendering, TheHighlightersColoursAndAnErrorsUnderlineAreDrawn) {
  f.settle();
  EXPECT_EQ(keyword_glyphs(), 6u) << "both lines' \"let\"";
  const auto underlines = f.primitives<ui::Underline>();
  ASSERT_EQ(underlines.size(), 1u);
  EXPECT_TRUE(underlines[0].wavy);
  EXPECT_EQ(underlines[0].color, ERROR);
  EXPECT_EQ(underlines[0].width, 10) << "under \"a\" alone";

  // Drops the calls made by earlier frames. The notify that follows asks for a new frame; without
  // it nothing need be redrawn and the count could stay 0.
  calls = 0;
  f.update([](auto&, auto& cx) { cx.notify(); });
  f.settle();
  EXPECT_EQ(calls, 1) << "the two visible lines go to the highlighter in one call";
}

TEST_F(SyntaxRendering, WithoutAHighlighterNeitherShows) {
  // Removes only the highlighter and leaves the diagnostic in place, so the missing underline
  // shows that drawing it depends on a highlighter being there.
  f.update([](auto& s, auto&) { s.mode.code_editor()->highlighter->borrow_mut()->reset(); });
  f.settle();
  EXPECT_EQ(keyword_glyphs(), 0u);
  EXPECT_TRUE(f.primitives<ui::Underline>().empty());
}

}  // namespace syntax_rendering_test
}  // namespace base::input::element
