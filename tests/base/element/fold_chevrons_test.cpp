// The gutter's fold chevrons, with a highlighter that supplies fold ranges, and "input::ActivateToken" from the
// key dispatch to the owner's callback, on an editor drawn through its own render.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/input/state/actions.h"
#include "tests/base/element/rendered_editor.h"

namespace {

using base::input::display_map::LineRange;
using test_support::Editor;
using test_support::EditorCx;

// Offers one fold: lines 1 and 2 under line 0.
struct FoldingHighlighter : base::input::mode::SyntaxHighlighter {
  // Both updates do nothing because the fold offered is fixed and does not depend on the text.
  void update(std::optional<base::input::rope_ext::InputEdit>, const rope::Rope&, bool, ui::Window&,
              ui::App&) override {}
  void update_batch(const std::vector<std::pair<base::input::rope_ext::InputEdit, rope::Rope>>&, bool, ui::Window&,
                    ui::App&) override {}
  std::vector<LineRange> fold_candidates_in(std::size_t, std::size_t, const rope::Rope&) override {
    return {LineRange{0, 3}};
  }
};

struct FoldingEditor : test_support::RenderedEditor {
  FoldingEditor() : RenderedEditor("head\none\ntwo\nthree\nlast", 24) {
    update([](Editor& s, EditorCx&) {
      // Emplacing replaces the editor's mode, so the highlighter has to be installed on the new
      // CodeEditor, not before it exists.
      auto& code = s.mode.kind().emplace<base::input::mode::CodeEditor>();
      *code.highlighter->borrow_mut() = std::make_unique<FoldingHighlighter>();
    });
    // Draws again with the highlighter in place, since the chevron's bounds are read from the
    // renderer.
    draw();
  }
  // Counts the stroked paths in the whole scene, not just those in the gutter; filled paths are
  // left out. Anything else drawn with a stroke would upset the counts the test expects.
  std::size_t chevron_paths() {
    std::size_t n = 0;
    for (const auto& entry : renderer.scene().entries()) {
      const auto* path = std::get_if<ui::Path>(&entry.primitive);
      n += path != nullptr && path->stroke.has_value();
    }
    return n;
  }
  std::optional<ui::Bounds> chevron() {
    for (const auto& [id, bounds] : renderer.element_bounds()) {
      if (!id.empty() && id.back() == ui::ElementId("fold", 0)) return bounds;
    }
    return std::nullopt;
  }
};

TEST(FoldChevrons, ShowOverTheGutterAndFoldAndUnfoldTheirLines) {
  FoldingEditor f;
  ASSERT_TRUE(f.chevron()) << "the line that starts a fold has its chevron laid out";
  f.event(ui::MouseMoveEvent{{300, 150}, std::nullopt, {}});
  EXPECT_EQ(f.chevron_paths(), 0u) << "an open line's chevron hides while the pointer is away from the gutter";

  const ui::Bounds box = *f.chevron();
  const ui::Point on_chevron{box.origin.x + 7, box.origin.y + 7};
  f.event(ui::MouseMoveEvent{on_chevron, std::nullopt, {}});
  EXPECT_EQ(f.chevron_paths(), 1u) << "over the gutter it shows";

  f.event(ui::MouseDownEvent{ui::MouseButton::Left, on_chevron, {}, 1});
  f.event(ui::MouseUpEvent{ui::MouseButton::Left, on_chevron, {}, 1});
  EXPECT_TRUE(f.state().display_map.fold_map().is_folded(0));
  EXPECT_EQ(f.state().last_layout->visible_rows, (std::vector<std::size_t>{0, 3, 4})) << "lines 1 and 2 hidden";
  EXPECT_EQ(f.caret(), 24u) << "the press did not move the caret";

  f.event(ui::MouseMoveEvent{{300, 150}, std::nullopt, {}});
  EXPECT_EQ(f.chevron_paths(), 1u) << "a folded line keeps its chevron";

  // The same click on a folded line opens it again, and all five lines return.
  f.event(ui::MouseDownEvent{ui::MouseButton::Left, on_chevron, {}, 1});
  f.event(ui::MouseUpEvent{ui::MouseButton::Left, on_chevron, {}, 1});
  EXPECT_FALSE(f.state().display_map.fold_map().is_folded(0));
  EXPECT_EQ(f.state().last_layout->visible_rows.size(), 5u);
}

// Bytes 3 to 7 are "@ann", the one token added; "@bo" stays plain text. Each step changes the
// selection or the editor's state and dispatches the same action.
TEST(ActivateToken, TheActionReachesTheOwnerForAnExactlySelectedToken) {
  test_support::RenderedEditor f("Hi @ann and @bo", 0);
  f.add_token(3, 7);
  std::vector<base::input::token_presentation::InlineTokenClickEvent> clicks;
  // The callback appends to `clicks`, which is not cleared between steps, so each check sees the
  // total so far.
  f.update([&](Editor& s, EditorCx&) {
    s.token_presentation.on_click =
        std::make_shared<const base::input::token_presentation::InlineTokenPresentation::OnClick>(
            [&](const base::input::token_presentation::InlineTokenClickEvent& e, ui::Window&, ui::App&) {
              clicks.push_back(e);
            });
  });
  f.draw();

  f.set_selections({input_test::caret(f.state().selections.active().id, 5)});
  f.dispatch(base::input::state::ActivateToken{});
  EXPECT_TRUE(clicks.empty()) << "a caret next to or in a token activates nothing";

  // Byte 7 is the space after "@ann", so this range takes in one byte too many.
  f.set_selections({input_test::range(f.state().selections.active().id, 3, 8)});
  f.dispatch(base::input::state::ActivateToken{});
  EXPECT_TRUE(clicks.empty()) << "a selection wider than the token activates nothing";

  f.set_selections({input_test::range(f.state().selections.active().id, 3, 7)});
  f.dispatch(base::input::state::ActivateToken{});
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].range, (base::input::ByteRange{3, 7}));
  EXPECT_EQ(clicks[0].trigger.kind, base::input::token_presentation::InlineTokenTrigger::Kind::Keyboard);
  EXPECT_GT(clicks[0].bounds.size.width, 0) << "the chip's window bounds";

  // The selection still matches the token exactly, so only the disabled flag can stop the action,
  // and the count stays at the one earlier click.
  f.update([](Editor& s, EditorCx&) { s.disabled = true; });
  f.draw();
  f.dispatch(base::input::state::ActivateToken{});
  EXPECT_EQ(clicks.size(), 1u) << "a disabled input activates nothing";
}

}  // namespace
