#include "src/window/preview.h"

#include <gtest/gtest.h>

#include "src/view_parts/markdown_builder.h"
#include "tests/src/window/element_harness.h"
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
          return ui::AnyElement(ui::div().size_full().flex_col().child(frame(p, b, "Mono", zoom, 16.5f * zoom, {})));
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

}  // namespace
}  // namespace window::preview
