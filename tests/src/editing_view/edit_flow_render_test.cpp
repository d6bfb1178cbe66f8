// The editing menu and the suggestion panel drawn over the window with the real Qt text system, in both palettes:
// the menu over a selection, a suggestion streaming in, a finished one with both sides marked, and an
// explanation. The PNGs land in the test temp directory for a look; the checks catch a panel that spills out of
// the window and marks that do not reach the pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/input/state/state.h"
#include "src/editing/request.h"
#include "src/editing_view/editing_view.h"
#include "src/window/keldo_writer.h"
#include "tests/src/window/element_harness.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "ui/context.h"
#include "ui/platform.h"
#include "ui/window.h"

namespace {

using editing::EditKind;
using editing_view::EditingView;
using editing_view::Suggestion;
using harness::expect_pixel;
using shell_test::Shell;
using window::KeldoWriter;

constexpr ui::Size WINDOW{1000, 700};
constexpr const char* TEXT = "The report was written by the team. It was very carefully checked before the deadline.";

class EditingFrames : public testing::TestWithParam<ui::WindowAppearance> {
 protected:
  void SetUp() override {
    harness::ensure_qt_app();
    shell.cx.app().set_asset_source(std::make_shared<harness::SquareIcons>());
    editing_view::Suggester answers;
    answers.suggest = [](const editing::Request&, const models::Cancellation&, const rewrite::OnText&) {
      return std::expected<rewrite::Suggested, std::string>(
          rewrite::Suggested{"The team wrote the report. They checked it with care before the deadline.", {}});
    };
    shell.cx.app().set_global(std::move(answers));
    shell.window.set_appearance(GetParam());
    shell.window.set_viewport_size(WINDOW);
    shell.cx.run_until_parked();
    shell.renderer.emplace(ui::WindowRenderer::for_view(shell.window, qt, *shell.root));
    shell.set_text(TEXT);
  }

  QImage frame(const std::string& name) {
    shell.draw();
    shell.draw();
    return harness::saved_frame(shell.renderer->scene(), *qt, WINDOW, theme().background, GetParam(), name);
  }

  // Pixels of `image` inside `bounds` (logical, the image at scale 2) that show `color` laid over the surface.
  int marked(const QImage& image, ui::Bounds bounds, ui::Hsla color) {
    const ui::Rgba top = ui::to_rgba(color), under = ui::to_rgba(theme().surface);
    auto over = [&](float a, float b) { return top.a * a + (1 - top.a) * b; };
    const QColor want = QColor::fromRgbF(over(top.r, under.r), over(top.g, under.g), over(top.b, under.b));
    int count = 0;
    for (int y = static_cast<int>(bounds.origin.y * 2); y < (bounds.origin.y + bounds.size.height) * 2; ++y) {
      for (int x = static_cast<int>(bounds.origin.x * 2); x < (bounds.origin.x + bounds.size.width) * 2; ++x) {
        const QColor c = image.pixelColor(x, y);
        count += std::abs(c.red() - want.red()) <= 3 && std::abs(c.green() - want.green()) <= 3 &&
                 std::abs(c.blue() - want.blue()) <= 3;
      }
    }
    return count;
  }

  void open_panel(std::size_t start, std::size_t end, EditKind kind) {
    shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.set_selected_range({start, end}, c);
    });
    shell.update([&](KeldoWriter& v, KeldoWriter::Cx& c) {
      v.open_editing(shell.window, c);
      v.editing().update(c.app(), [&](EditingView& e, EditingView::Cx& ec) { e.run_action(kind, ec); });
    });
    const EditingView& edit = shell.view().editing().read(shell.cx.app());
    ASSERT_TRUE(edit.rewrite && edit.rewrite->suggestion.ready());
  }

  // `f` inside an update of the edit.
  template <class F>
  void update_edit(F f) {
    shell.update([&](KeldoWriter& v, KeldoWriter::Cx& c) { v.editing().update(c.app(), f); });
  }

  const theme::Theme& theme() { return shell.view().theme; }

  Shell shell;
  std::shared_ptr<ui::QtTextSystem> qt = std::make_shared<ui::QtTextSystem>();
};

TEST_P(EditingFrames, MenuOverASelection) {
  shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    e.set_selected_range({0, 35}, c);
  });
  shell.update([&](KeldoWriter& v, KeldoWriter::Cx& c) { v.open_editing(shell.window, c); });
  QImage image = frame("editing_menu");
  const auto card = shell.find("editing-menu");
  ASSERT_TRUE(card);
  EXPECT_GE(card->origin.y, 0);
  EXPECT_LE(card->origin.y + card->size.height, WINDOW.height);
  expect_pixel(image, {card->origin.x + 6, card->origin.y + card->size.height / 2}, theme().surface);
}

// In a small window at a large zoom the menu's card stays inside the window with Close in view, and its actions
// and field scroll to the field.
TEST_P(EditingFrames, MenuInASmallWindowScrolls) {
  constexpr ui::Size SMALL{800, 420};
  shell.window.set_viewport_size(SMALL);
  settings::Person zoomed = shell.view().person;
  zoomed.zoom = 1.1f;
  shell.update([&](KeldoWriter& v, KeldoWriter::Cx& c) {
    v.apply_person(zoomed, shell.window, c);
    v.open_editing(shell.window, c);
  });
  frame("editing_menu_small");
  const auto card = shell.find("editing-menu");
  ASSERT_TRUE(card);
  EXPECT_GE(card->origin.y, 0);
  EXPECT_LE(card->origin.y + card->size.height, SMALL.height);
  // Close stays in view; the actions and the field above it scroll to the field.
  const auto close = shell.find("edit-close");
  ASSERT_TRUE(close);
  EXPECT_LE(close->origin.y + close->size.height, card->origin.y + card->size.height);
  const auto content = shell.find("editing-menu-content");
  ASSERT_TRUE(content && shell.find("edit-instruction"));
  EXPECT_GT(ui::bottom(*shell.find("edit-instruction")), ui::bottom(*content)) << "nothing to scroll to";
  for (int i = 0; i < 10; ++i) {
    shell.cx.simulate_event(
        shell.window, ui::ScrollWheelEvent{
                          {card->origin.x + 40, card->origin.y + 60}, {ui::ScrollDelta::Unit::Pixels, {0, -120}}, {}});
  }
  frame("editing_menu_small_scrolled");
  EXPECT_LE(ui::bottom(*shell.find("edit-instruction")), ui::bottom(*content));
  settings::ZOOM = 1.0f;
}

TEST_P(EditingFrames, SuggestionStreamingThenFinished) {
  open_panel(0, 0, EditKind::Polish);
  // The panel as it looks while the answer streams: the inserted words of the text so far marked on the right.
  update_edit([&](EditingView& e, EditingView::Cx& c) {
    const std::string partial = "The team wrote the report. They checked";
    e.rewrite->changes = rewrite::Changes::for_request(e.rewrite->request, partial);
    e.rewrite->suggestion = Suggestion{Suggestion::Streaming{partial}};
    c.notify();
  });
  QImage streaming = frame("suggestion_streaming");
  const auto columns = shell.find("rewrite-columns");
  ASSERT_TRUE(columns);
  const ui::Bounds left{columns->origin, {columns->size.width / 2, columns->size.height}};
  const ui::Bounds right{{columns->origin.x + columns->size.width / 2, columns->origin.y}, left.size};
  EXPECT_EQ(marked(streaming, left, theme().mark_very_hard), 0);
  EXPECT_GT(marked(streaming, right, theme().mark_passive), 200);

  update_edit([&](EditingView& e, EditingView::Cx& c) { e.fetch_output(false, c); });
  QImage finished = frame("suggestion_finished");
  EXPECT_GT(marked(finished, left, theme().mark_very_hard), 200);
  EXPECT_GT(marked(finished, right, theme().mark_passive), 200);
  const auto panel = shell.find("rewrite-panel");
  ASSERT_TRUE(panel);
  EXPECT_LE(panel->origin.y + panel->size.height, WINDOW.height);
  EXPECT_LE(panel->size.width, 920);

  // An explanation under the columns; the content scrolls while the buttons stay.
  std::string long_paragraph;
  for (int i = 0; i < 40; ++i) long_paragraph += "Every sentence here adds a little more to read. ";
  update_edit([&](EditingView& e, EditingView::Cx& c) {
    e.rewrite->explanation = Suggestion{Suggestion::Ready{
        {"## Why\n\nThe **active voice** names who acts.\n\n- Shorter\n- Clearer\n\n" + long_paragraph, {}}}};
    c.notify();
  });
  frame("suggestion_explained");
  const auto use = shell.find("rewrite-use");
  ASSERT_TRUE(use);
  EXPECT_LE(use->origin.y + use->size.height, WINDOW.height);
}

TEST_P(EditingFrames, TheFocusRingShowsWhereTheKeysGo) {
  shell.update([&](KeldoWriter& v, KeldoWriter::Cx& c) { v.open_editing(shell.window, c); });
  shell.draw();
  shell.cx.simulate_keystrokes(shell.window, "tab tab");
  QImage menu = frame("editing_menu_focus");
  // The ring lies outside the focused button, in the accent colour, set off from it by a gap of the panel's
  // colour; the button before it has none.
  const auto focused = shell.find("edit-Proofread");
  const auto before = shell.find("edit-Simplify");
  ASSERT_TRUE(focused && before);
  expect_pixel(menu, {focused->origin.x + focused->size.width / 2, focused->origin.y - 1}, theme().surface);
  expect_pixel(menu, {focused->origin.x + focused->size.width / 2, focused->origin.y - 3}, theme().accent);
  expect_pixel(menu, {before->origin.x + before->size.width / 2, before->origin.y - 1}, theme().surface);

  open_panel(0, 0, EditKind::Polish);
  shell.draw();
  shell.cx.simulate_keystrokes(shell.window, "tab");
  QImage panel = frame("suggestion_focus");
  const auto close = shell.find("rewrite-close");
  ASSERT_TRUE(close);
  expect_pixel(panel, {close->origin.x + close->size.width / 2, close->origin.y - 3}, theme().accent);
}

INSTANTIATE_TEST_SUITE_P(Palettes, EditingFrames,
                         testing::Values(ui::WindowAppearance::Light, ui::WindowAppearance::Dark));

}  // namespace
