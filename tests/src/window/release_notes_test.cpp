/*
 * Checks how a release note is turned into text and pictures. The date shortening is tested alone
 * with a table of inputs. The layout tests render a whole note through the element harness, then
 * read back the drawn text in order, its sizes and colours, and the images found in the scene.
 * Together they fix the order of a note: version and date, then the changes, then the fixes under
 * their own heading.
 */
#include "src/window/release_notes.h"

#include <gtest/gtest.h>

#include "tests/src/window/element_harness.h"
#include "tests/support/themes.h"
#include "ui/platform.h"

namespace window {
namespace {

using update::notes::Item;
using update::notes::Media;
using update::notes::Note;

using test_themes::LIGHT;

// A date becomes a short month name and a day without leading zeros; input that does not parse
// comes back unchanged. The month must be 1 to 12, but the day is not held against the calendar,
// so "2025-02-31" gives "Feb 31". A leading plus is accepted, a fourth part is ignored, and the
// day must fit 32 unsigned bits: 4294967295 passes and 4294967296 does not.
TEST(ReleaseNotes, DateText) {
  struct Case {
    const char* date;
    const char* text;
  };
  const Case cases[] = {
      {"2025-03-05", "Mar 5"},
      {"2025-12-31", "Dec 31"},
      {"2025-01-01", "Jan 1"},
      {"2025-03-05-1", "Mar 5"},
      {"2025-02-31", "Feb 31"},
      {"2025-03-00", "Mar 0"},
      {"2025-03-+7", "Mar 7"},
      {"2025-+3-07", "Mar 7"},
      {"2025-13-01", "2025-13-01"},
      {"2025-00-10", "2025-00-10"},
      {"2025-03", "2025-03"},
      {"-03-05", "-03-05"},
      {"2025-03--7", "2025-03--7"},
      {"2025-03-4294967295", "Mar 4294967295"},
      {"2025-03-4294967296", "2025-03-4294967296"},
      {"2025-3x-05", "2025-3x-05"},
      {"", ""},
      {"soon", "soon"},
      {"2025-03-+", "2025-03-+"},
  };
  for (const Case& c : cases) EXPECT_EQ(date_text(c.date), c.text) << c.date;
}

// Returns copies of the image primitives in scene order, so tests can check how many were drawn as
// well as where.
std::vector<ui::Image> images(const harness::Harness& h) {
  std::vector<ui::Image> out;
  for (const auto& entry : h.renderer().scene().entries()) {
    if (const auto* image = std::get_if<ui::Image>(&entry.primitive)) out.push_back(*image);
  }
  return out;
}

TEST(ReleaseNotes, BoxesForChangesThenTheFixes) {
  // Changes and fixes are interleaved on purpose: the last field of an item marks a fix, and the
  // expected text shows both fixes moved behind the last change with the order within each group
  // kept.
  const Note note{"0.1.6",
                  "2025-03-05",
                  {Item{"Faster", "start-up", {}, false}, Item{"Crash", "on quit", {}, true},
                   Item{"", "", {Media{"/cache/a", 400, 100}}, false}, Item{"", "only text", {}, true},
                   Item{"Lead only", "", {}, false}},
                  true};
  harness::Harness h([&] { return ui::AnyElement(release_notes(note, LIGHT).w(ui::px(500))); });
  EXPECT_EQ(h.text_line(), "0.1.6|Mar 5|Faster|start-up|Lead only|Also fixed|\u2022 Crash on quit|\u2022 only text|");

  struct Expected {
    const char* text;
    ui::Pixels size;
    ui::Hsla color;
  };
  const Expected expected[] = {
      {"0.1.6", 13, LIGHT.muted},      {"Mar 5", 12, LIGHT.faint},        {"start-up", 13, LIGHT.muted},
      {"Also fixed", 11, LIGHT.faint}, {"\u2022 Crash", 12, LIGHT.muted},
  };
  for (const Expected& e : expected) {
    const auto seen = h.find_text(e.text);
    ASSERT_TRUE(seen) << e.text;
    EXPECT_EQ(seen->font_size, e.size) << e.text;
    EXPECT_EQ(seen->color, e.color) << e.text;
  }
  EXPECT_EQ(h.find_text("Faster")->font_size, 14);

  // The image fills its box's width inside the one-pixel border, in its own proportions, above an empty body.
  const auto drawn = images(h);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].path, "/cache/a");
  EXPECT_FLOAT_EQ(drawn[0].bounds.size.width, 498);
  // 498 wide at 400 by 100 gives 498 × 100 / 400 = 124.5.
  EXPECT_FLOAT_EQ(drawn[0].bounds.size.height, 124.5f);
  EXPECT_LT(drawn[0].bounds.origin.y, h.find_text("Lead only")->origin.y);
  EXPECT_GT(drawn[0].bounds.origin.y, h.find_text("start-up")->origin.y);
}

TEST(ReleaseNotes, ANoteOfFixesOnlyHasNoBoxes) {
  const Note note{"0.1.4", "later", {Item{"Undo", "", {Media{"/cache/b", 10, 10}}, true}}, false};
  harness::Harness h([&] { return ui::AnyElement(release_notes(note, LIGHT).w(ui::px(300))); });
  EXPECT_EQ(h.text_line(), "0.1.4|later|Also fixed|\u2022 Undo|");
  const auto drawn = images(h);
  ASSERT_EQ(drawn.size(), 1u);
  // A fix has no box and so no border: the 10 by 10 image is scaled up to the full 300, where a
  // boxed one would lose two pixels.
  EXPECT_FLOAT_EQ(drawn[0].bounds.size.width, 300);
  EXPECT_GT(drawn[0].bounds.origin.y, h.find_text("Undo")->origin.y);

  // The opposite case: without fixes the "Also fixed" heading must not appear.
  const Note plain{"0.1.3", "2025-04-28", {Item{"New", "things", {}, false}}, false};
  harness::Harness without_fixes([&] { return ui::AnyElement(release_notes(plain, LIGHT)); });
  EXPECT_EQ(without_fixes.text_line(), "0.1.3|Apr 28|New|things|");
}

}  // namespace
}  // namespace window
