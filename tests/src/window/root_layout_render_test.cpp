// Whole frames of the main window drawn with the real Qt text system, in both palettes: the editor with its
// footer shown, a finding card at the caret, the preview and the What's new panel. The PNGs land in the test temp
// directory for a look; the checks catch a piece that does not reach the pixels where it belongs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/input/state/state.h"
#include "src/analysis/result.h"
#include "src/window/document_marks.h"
#include "src/window/keldo_writer.h"
#include "tests/src/window/element_harness.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "ui/context.h"
#include "ui/input_events.h"
#include "ui/platform.h"
#include "ui/window.h"

namespace {

using shell_test::Shell;
using window::KeldoWriter;

constexpr ui::Size WINDOW{1000, 640};

const char* const PROSE =
    "The report was written by the team, and it was very carefully checked.\n\n"
    "We basically think that the plan is quite good. In order to finish, we need to utilize every hour.\n";

const char* const MARKDOWN =
    "# Field notes\n\nA **bold** claim, an *aside*, ~~gone~~, `code` and a [link](https://example.org).\n"
    "A second line of the same paragraph.\n\n> Quoted words stay\n> in italics.\n\n- [x] done\n- plain\n";

using harness::expect_pixel;

class RootFrames : public testing::TestWithParam<ui::WindowAppearance> {
 protected:
  void SetUp() override {
    harness::ensure_qt_app();
    shell.cx.app().set_asset_source(std::make_shared<harness::SquareIcons>());
    shell.window.set_appearance(GetParam());
    shell.window.set_viewport_size(WINDOW);
    shell.cx.run_until_parked();
    shell.renderer.emplace(ui::WindowRenderer::for_view(shell.window, qt, *shell.root));
  }

  // Two frames (the first lays the editor out, the second hangs a card from it), saved as <name>_<palette>.png.
  QImage frame(const std::string& name) {
    shell.draw();
    shell.draw();
    return harness::saved_frame(shell.renderer->scene(), *qt, WINDOW, theme().background, GetParam(), name);
  }

  const theme::Theme& theme() { return shell.view().theme; }

  std::optional<ui::Bounds> element(const char* id) {
    return shell.renderer->bounds_of({ui::ElementId("keldo-writer"), ui::ElementId(id)});
  }

  Shell shell;
  std::shared_ptr<ui::QtTextSystem> qt = std::make_shared<ui::QtTextSystem>();
};

TEST_P(RootFrames, EditorWithItsFooterShown) {
  shell.set_text(PROSE);
  ASSERT_EQ(theme(), theme::Theme::for_appearance(GetParam()));
  frame("window_editor");
  shell.cx.simulate_event(shell.window, ui::MouseMoveEvent{{500, WINDOW.height - 20}, std::nullopt, {}});
  QImage image = frame("window_editor_footer");
  auto footer = element("footer");
  ASSERT_TRUE(footer);
  expect_pixel(image, {4, 60}, theme().background);
  expect_pixel(image, {4, footer->origin.y + 4}, theme().background);
  // The footer's lines (counts, model, chips) show while the pointer rests on it, and only then.
  EXPECT_GT(harness::ink(image, *footer, theme().background), 200);
  shell.cx.simulate_event(shell.window, ui::MouseMoveEvent{{500, 200}, std::nullopt, {}});
  EXPECT_EQ(harness::ink(frame("window_editor_footer_left"), *footer, theme().background), 0);
}

TEST_P(RootFrames, FindingCardAtTheCaret) {
  shell.set_text(PROSE);
  const auto& findings = shell.view().marks().findings();
  auto passive = std::find_if(findings.begin(), findings.end(),
                              [](const analysis::Finding& f) { return f.kind == analysis::Kind::PassiveVoice; });
  ASSERT_NE(passive, findings.end());
  const std::size_t at = passive->range.start + 1;
  shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    e.set_selected_range({at, at}, c);
  });
  shell.cx.run_until_parked();
  QImage image = frame("window_finding_card");
  auto button = element("rewrite");
  ASSERT_TRUE(button) << "no card";
  expect_pixel(image, {button->origin.x + 3, button->origin.y + button->size.height / 2}, theme().accent);
}

TEST_P(RootFrames, Preview) {
  shell.set_text(MARKDOWN);
  shell.update([](KeldoWriter& v, KeldoWriter::Cx&) { v.preview.document = window::preview::Preview::open(MARKDOWN); });
  QImage image = frame("window_preview");
  ASSERT_TRUE(element("preview"));
  expect_pixel(image, {4, 200}, theme().background);
  // Every block's text reaches the pixels, the heading at its own size.
  const harness::RunsInk drawn = harness::runs_ink(shell.renderer->scene(), image, theme().background);
  EXPECT_GE(drawn.runs.size(), 10u);
  EXPECT_TRUE(drawn.blank.empty()) << drawn.blank.size() << " runs left no ink";
  EXPECT_TRUE(std::ranges::any_of(drawn.runs, [](const ui::GlyphRun& r) { return r.font_size > 30; }));
}

TEST_P(RootFrames, WhatsNewShowsTheNotesOfTheChangelog) {
  shell.update(
      [](KeldoWriter& v, KeldoWriter::Cx&) { v.whats_new.notes = update::notes::parse(update::notes::CHANGELOG); });
  QImage image = frame("window_whats_new");
  ASSERT_TRUE(element("whats-new-scrim"));
  // The scrim shades the document behind the panel.
  EXPECT_NE(image.pixelColor(8, 400),
            QColor::fromRgbF(ui::to_rgba(theme().background).r, ui::to_rgba(theme().background).g,
                             ui::to_rgba(theme().background).b));
}

INSTANTIATE_TEST_SUITE_P(Palettes, RootFrames,
                         testing::Values(ui::WindowAppearance::Light, ui::WindowAppearance::Dark));

}  // namespace
