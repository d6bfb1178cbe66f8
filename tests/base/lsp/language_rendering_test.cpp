// The language layer as the Qt window paints it: semantic-token colours, a document-colour swatch, inline ghost
// text and an underlined definition link in one frame; the completion menu and a hover popover in another. The
// frames are kept as <temp>/language_features.png and <temp>/language_overlays.png for a look.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "base/input/editor/highlighting.h"
#include "base/input/state/actions.h"
#include "tests/base/lsp/language_editor.h"
#include "tests/base/lsp/scripted_providers.h"
#include "tests/support/image_pixels.h"
#include "tests/ui_qt/qt_app.h"
#include "ui/qt/frame_image.h"
#include "ui/qt/qt_text_system.h"

namespace {

using namespace lsp_test;

// Three colours far enough apart that each passes only its own pixel check below, even when glyph
// edges are blended with the white background.
const ui::Hsla KEYWORD = ui::rgb(0x0033FF);
const ui::Hsla FUNCTION = ui::rgb(0x00A000);
const ui::Hsla LINK = ui::rgb(0xC000C0);

// Resolves the style names that the tokens and links ask for. A name it does not know yields
// nothing, which leaves such a token in the plain text colour.
struct CodeStyles : base::input::highlighting::HighlightStyleResolver {
  std::optional<ui::HighlightStyle> style(std::string_view name) const override {
    ui::HighlightStyle s;
    if (name == "keyword") {
      s.color = KEYWORD;
      s.font_weight = ui::FONT_WEIGHT_BOLD;
    } else if (name == "function") {
      s.color = FUNCTION;
    } else if (name == "link_text") {
      s.color = LINK;
    } else {
      return std::nullopt;
    }
    return s;
  }
};

using test_support::any_pixel;

// Semantic tokens and definition links are drawn over a highlighter's styles; this one styles nothing itself.
struct PlainHighlighter : base::input::mode::SyntaxHighlighter {
  void update(std::optional<base::input::rope_ext::InputEdit>, const rope::Rope&, bool, ui::Window&,
              ui::App&) override {}
  void update_batch(const std::vector<std::pair<base::input::rope_ext::InputEdit, rope::Rope>>&, bool, ui::Window&,
                    ui::App&) override {}
  std::vector<base::input::display_map::LineRange> fold_candidates_in(std::size_t, std::size_t,
                                                                      const rope::Rope&) override {
    return {};
  }
};

// An editor laid out with Qt's own fonts and painted into an image. Using one text system for both
// keeps the positions from the layout in line with the painted pixels.
struct QtEditor : LanguageEditor {
  std::shared_ptr<ui::QtTextSystem> qt;
  // The base class is initialised before the member, so it receives its copy of the pointer before
  // the parameter is moved into qt.
  explicit QtEditor(const std::string& text, std::shared_ptr<ui::QtTextSystem> text_system)
      : LanguageEditor(text, text.size(), text_system), qt(std::move(text_system)) {
    window.set_viewport_size({520, 220});
    update([](auto& s, auto&) { s.base_editor_style.highlight_styles = std::make_shared<const CodeStyles>(); });
    draw();
  }
  QImage image(const std::string& name) {
    // The white background matters to the tests, which recognise ghost text and the highlighted
    // entry by how they differ from white.
    const QImage frame = ui::render_frame(renderer.scene(), window, *qt, ui::rgb(0xFFFFFF));
    frame.save(QString::fromStdString(::testing::TempDir() + name));
    return frame;
  }
  // The band of the row of `offset` from it to `offset + len`.
  QRect band(std::size_t offset, std::size_t len) {
    // point_at() lands halfway down the row, so half a line height is taken off to reach its top.
    // Both offsets must be on the same row, because the width is the difference of their x
    // positions.
    const ui::Point a = point_at(offset), b = point_at(offset + len);
    const float h = state().last_layout->line_height;
    return QRect(static_cast<int>(a.x), static_cast<int>(a.y - h / 2), static_cast<int>(b.x - a.x),
                 static_cast<int>(h));
  }
};

TEST(LanguageRenderingTest, TokensColoursGhostTextAndLinkAreDrawn) {
  // Qt needs its application object before fonts can be used, so this comes before the text system
  // is created.
  ensure_qt_app();
  const std::string text = "let swatch = orange;\nfn greet(naïve) { return go_to; }\n😀 call";
  QtEditor f(text, std::make_shared<ui::QtTextSystem>());

  auto tokens = std::make_shared<ScriptedSemanticTokens>();
  tokens->names = {{"keyword", "function", "unstyled"}, {}};
  // "let" and "fn" keywords, "greet" a function, "call" (after a two-unit emoji) a function, "swatch" unstyled.
  tokens->data = {0, 0, 3, 0, 0, 0, 4, 6, 2, 0, 1, 0, 2, 0, 0, 0, 3, 5, 1, 0, 1, 3, 4, 1, 0};
  auto colors = std::make_shared<ScriptedColors>();
  colors->colors = {ColorInformation{Range{{0, 13}, {0, 19}}, Color{1, 0.5f, 0, 1}}};
  auto definitions = std::make_shared<ScriptedDefinitions>();
  // There is no origin range, so the link covers the word under the pointer. The target, "swatch",
  // is not visited here.
  definitions->links = {LocationLink{std::nullopt, "file:///doc", Range{}, Range{{0, 4}, {0, 10}}}};
  auto completions = std::make_shared<ScriptedCompletions>();
  completions->inline_items = {ghost("ed();")};
  f.update([&](auto& s, auto&) {
    // Replaces the mode with a fresh code editor, whose highlighter is set directly instead of
    // through a factory.
    auto& code = s.mode.kind().template emplace<base::input::mode::CodeEditor>();
    *code.highlighter->borrow_mut() = std::make_unique<PlainHighlighter>();
    s.extras.lsp.semantic_tokens_provider = tokens;
    s.extras.lsp.document_color_provider = colors;
    s.extras.lsp.definition_provider = definitions;
    s.extras.lsp.completion_provider = completions;
  });
  // The "x" goes in at the end, so offsets and ranges worked out from the original text still
  // hold. The wait then gives the delayed inline request time to be answered.
  f.type("x");
  f.wait(100);
  ASSERT_EQ(f.state().extras.lsp.semantic_tokens.size(), 5u);
  ASSERT_TRUE(f.state().extras.inline_completion_state.item);

  // The platform modifier over "go_to" shows it as a link under a pointing hand.
  const std::size_t go_to = text.find("go_to");
  f.move_to(f.point_at(go_to + 1), ui::Modifiers{.platform = true});
  ASSERT_TRUE(f.state().extras.hover_definition.shown());
  EXPECT_EQ(f.renderer.cursor_style(), ui::CursorStyle::PointingHand);

  const QImage image = f.image("language_features.png");
  const auto blue = [](QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 120; };
  const auto green = [](QColor c) { return c.green() > 110 && c.red() < 80 && c.blue() < 80; };
  const auto magenta = [](QColor c) { return c.red() > 150 && c.blue() > 150 && c.green() < 90; };
  EXPECT_TRUE(any_pixel(image, f.band(0, 3), blue)) << "\"let\" in the keyword colour";
  EXPECT_FALSE(any_pixel(image, f.band(4, 6), blue)) << "an unstyled token keeps the text colour";
  const std::size_t greet = text.find("greet"), call = text.find("call");
  EXPECT_TRUE(any_pixel(image, f.band(greet, 5), green)) << "\"greet\" in the function colour";
  EXPECT_TRUE(any_pixel(image, f.band(call, 4), green)) << "\"call\", placed after the emoji's two units";
  // Character 3 is the "c" of "call" only in UTF-16 units. Counted in bytes it would fall inside
  // the four-byte emoji, and the green would start there.
  EXPECT_FALSE(any_pixel(image, f.band(text.find("😀"), 4), green));
  // The colour 1, 0.5, 0 is about 255, 128, 0, which lies within these bounds.
  EXPECT_TRUE(any_pixel(image, f.band(13, 6), [](QColor c) {
    return c.red() > 200 && c.green() > 90 && c.green() < 170 && c.blue() < 80;
  })) << "the swatch behind \"orange\"";
  EXPECT_TRUE(any_pixel(image, f.band(go_to, 5), magenta)) << "the link in its style";
  // The ghost text, greyed, right of the caret at the end.
  const ui::Bounds caret = *f.state().last_layout->cursor_bounds;
  // Starts 4 to the right of the caret's left edge, so that the caret itself is not mistaken for
  // text.
  const QRect after(static_cast<int>(caret.origin.x + 4), static_cast<int>(caret.origin.y), 40,
                    static_cast<int>(caret.size.height));
  // Red below 235 rules out the background, and red close to blue means a neutral grey.
  EXPECT_TRUE(any_pixel(image, after, [](QColor c) { return c.red() < 235 && std::abs(c.red() - c.blue()) < 20; }))
      << "ghost text after the caret";
}

TEST(LanguageRenderingTest, CompletionMenuAndHoverPopoverAreDrawn) {
  ensure_qt_app();
  const std::string text = "let value = val";
  QtEditor f(text, std::make_shared<ui::QtTextSystem>());
  auto completions = std::make_shared<ScriptedCompletions>();
  completions->items = {item("value"), item("valid"), item("valley")};
  auto hover = std::make_shared<ScriptedHover>();
  hover->answer_with = Hover{MarkupContent{"plaintext", "let value: a number"}, std::nullopt};
  f.update([&](auto& s, auto&) {
    s.extras.lsp.completion_provider = completions;
    s.extras.lsp.hover_provider = hover;
  });
  f.dispatch(base::input::state::ShowCompletions{});
  // Moves the highlight from the first entry to "valid", the one sampled below.
  f.keys("down");
  f.move_to(f.point_at(5));
  // The hover delay is 150 ms, so the popover appears just at the end of this wait.
  f.wait(150);
  ASSERT_TRUE(f.state().extras.hover_popover);
  f.draw();
  const QImage image = f.image("language_overlays.png");
  ASSERT_TRUE(f.bounds_of("completion-menu"));
  ASSERT_TRUE(f.bounds_of("hover-popover"));
  const ui::Bounds chosen = *f.bounds_of(ui::ElementId("menu-entry", 1));
  // Samples 4 in from the entry's right edge, away from where its label starts, to read the row's
  // fill and not a glyph.
  const QColor tint = image.pixelColor(static_cast<int>(chosen.origin.x + chosen.size.width - 4),
                                       static_cast<int>(chosen.origin.y + chosen.size.height / 2));
  EXPECT_NE(tint, QColor(255, 255, 255)) << "the highlighted entry is tinted";
}

}  // namespace
