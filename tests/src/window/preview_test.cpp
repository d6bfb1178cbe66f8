#include "src/window/preview.h"

#include <gtest/gtest.h>

#include "src/settings/settings.h"
#include "src/view_parts/markdown_builder.h"
#include "src/window/keldo_writer.h"
#include "src/window/preview_blocks.h"
#include "src/window/root_actions.h"
#include "src/window/window_layout.h"
#include "tests/src/window/element_harness.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "tests/support/themes.h"
#include "ui/element/text.h"
#include "ui/platform.h"

namespace window::preview {
namespace {

using view_parts::MarkdownBuilder;

using test_themes::LIGHT;

TEST(PreviewToggle, OpensOnTheTextClosesAndRefusesUnderASuggestion) {
  std::optional<Preview> p;
  EXPECT_EQ(toggle(p, true, "# T"), Toggled::Unchanged);
  EXPECT_FALSE(p);
  EXPECT_EQ(toggle(p, false, "# T\n\nbody"), Toggled::Opened);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->root.children.size(), 2u);
  EXPECT_EQ(toggle(p, true, ""), Toggled::Unchanged);
  EXPECT_TRUE(p);
  EXPECT_EQ(toggle(p, false, ""), Toggled::Closed);
  EXPECT_FALSE(p);
  EXPECT_EQ(toggle(p, false, ""), Toggled::Opened);
  EXPECT_TRUE(p->root.children.empty());
}

TEST(PreviewFrame, CentresAColumnAtMost924TimesZoomWide) {
  Preview p = Preview::open("Some words.");
  for (float zoom : {1.0f, 0.5f}) {
    harness::Harness h(
        [&] {
          MarkdownBuilder b{LIGHT, 19 * zoom, 33 * zoom};
          return ui::AnyElement(ui::div().size_full().flex_col().child(
              frame(p, b, "Mono", zoom, 16.5f * zoom, 48 * zoom, 96 * zoom, {})));
        },
        {1200, 600});
    EXPECT_EQ(h.bounds({"preview"}), (ui::Bounds{{0, 0}, {1200, 600}}));
    auto words = h.find_text("Some words.");
    ASSERT_TRUE(words);
    // Left edge of the column plus its 2 rem padding; the text's top 48·z down.
    EXPECT_FLOAT_EQ(words->origin.x, (1200 - 924 * zoom) / 2 + 32);
    EXPECT_GT(words->origin.y, 48 * zoom);
    EXPECT_LT(words->origin.y, 48 * zoom + 33 * zoom);
  }
}

// The blocks of the open preview are made and laid out once, and kept from frame to frame while only the hover,
// the scroll offset or the footer changes; a new width lays them out again, a new zoom makes them again, and the
// preview opened again on a changed text makes its own.
TEST(PreviewFrame, KeepsItsBlocksLaidOutUntilTheWidthTheZoomOrTheTextChanges) {
  shell_test::Shell shell;
  std::string table = "| a | b | c |\n| - | - | - |\n";
  for (int row = 0; row < 3; ++row) table += "| a" + std::to_string(row) + " | b | c |\n";
  shell.set_text("# Title\n\nSome words.\n\n" + table);
  shell.act(window::TogglePreview{});
  shell.window.set_viewport_size({1000, 700});
  shell.draw();
  const auto kept = [&] { return shell.view().preview.document->blocks; };
  ASSERT_TRUE(kept());
  const std::size_t builds = kept()->builds(), layouts = kept()->layouts();
  EXPECT_EQ(builds, 1u);
  const std::string drawn = shell.drawn_text();
  EXPECT_NE(drawn.find("Some words."), std::string::npos);

  struct Step {
    const char* what;
    std::function<void()> change;
    std::size_t builds;   // more than at the start
    std::size_t layouts;  // more than at the start
  } steps[] = {
      {"the pointer onto the footer",
       [&] {
         shell.cx.simulate_event(shell.window, ui::MouseMoveEvent{{500, 680}, std::nullopt, {}});
       },
       0, 0},
      {"the pointer back over the text",
       [&] {
         shell.cx.simulate_event(shell.window, ui::MouseMoveEvent{{500, 300}, std::nullopt, {}});
       },
       0, 0},
      {"a notch of the wheel",
       [&] {
         shell.cx.simulate_event(shell.window,
                                 ui::ScrollWheelEvent{{500, 300}, {ui::ScrollDelta::Unit::Lines, {0, -1}}, {}});
       },
       0, 0},
      {"a narrower window",
       [&] {
         shell.window.set_viewport_size({800, 700});
       },
       0, 1},
      {"the zoom", [&] { settings::ZOOM = 1.25f; }, 1, 2},
  };
  for (const Step& step : steps) {
    step.change();
    shell.draw();
    EXPECT_EQ(kept()->builds(), builds + step.builds) << step.what;
    EXPECT_EQ(kept()->layouts(), layouts + step.layouts) << step.what;
    if (step.builds == 0 && step.layouts == 0) {
      EXPECT_EQ(shell.drawn_text(), drawn) << step.what;
    }
  }
  settings::ZOOM = 1.0f;

  shell.act(window::TogglePreview{});
  shell.set_text("Other words.");
  shell.act(window::TogglePreview{});
  EXPECT_EQ(kept()->builds(), 1u);
  EXPECT_NE(shell.drawn_text().find("Other words."), std::string::npos);
}

}  // namespace
}  // namespace window::preview
