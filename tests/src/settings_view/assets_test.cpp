// The embedded icons: the six paths and nothing else, each a valid SVG drawn in the colour it is given.
#include "src/settings_view/assets.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QSvgRenderer>
#include <string>
#include <vector>

#include "tests/src/window/element_harness.h"
#include "ui/element/svg.h"

namespace {

using settings_view::Assets;

// Order matters twice: list() must return the paths in this sequence, and the pixel test finds the
// play icon by its place at index 5.
const std::vector<std::string> PATHS = {"icons/palette.svg", "icons/sparkles.svg", "icons/spell-check.svg",
                                        "icons/refresh.svg", "icons/spinner.svg",  "icons/play.svg"};

// A path that does not load gives an empty string, so the searches below fail with a test message
// instead of reading an empty optional.
std::string text_of(const std::string& path) {
  auto bytes = Assets().load(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST(Assets, ListsTheSixIconsAndLoadsOnlyTheirExactPaths) {
  const Assets assets;
  EXPECT_EQ(assets.list(""), PATHS);
  // The prefix does not filter: one that matches no icon still gets the full list.
  EXPECT_EQ(assets.list("fonts/"), PATHS);
  // Near misses in turn: wrong case, a trailing space, no directory, the directory alone, an empty
  // path and an unknown name.
  for (const char* other : {"icons/Palette.svg", "icons/palette.svg ", "palette.svg", "icons/", "", "icons/x.svg"}) {
    EXPECT_FALSE(assets.load(other)) << other;
  }
}

TEST(Assets, EachIconIsAValidSvgOnTheTwentyFourUnitGrid) {
  harness::ensure_qt_app();
  for (const std::string& path : PATHS) {
    const std::string svg = text_of(path);
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    EXPECT_TRUE(renderer.isValid()) << path;
    EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 24, 24)) << path;
    EXPECT_NE(svg.find("currentColor"), std::string::npos) << path;
  }
  // The four outline icons are stroked 2 units wide with round ends and carry their class names.
  for (const auto& [path, name] :
       {std::pair{"icons/palette.svg", "palette"}, std::pair{"icons/sparkles.svg", "sparkles"},
        std::pair{"icons/spell-check.svg", "spell-check"}, std::pair{"icons/refresh.svg", "refresh-cw"}}) {
    const std::string svg = text_of(path);
    // The closing quote makes the name match to its end, so "refresh" alone would not pass for
    // "refresh-cw".
    EXPECT_NE(svg.find(R"(class="lucide lucide-)" + std::string(name) + "\""), std::string::npos) << path;
    EXPECT_NE(svg.find(R"(fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" )"
                       R"(stroke-linejoin="round")"),
              std::string::npos)
        << path;
  }
  EXPECT_NE(text_of("icons/spinner.svg").find(R"(d="M12 3a9 9 0 0 1 9 9")"), std::string::npos);
  EXPECT_NE(
      text_of("icons/play.svg").find("M7 4.5a1 1 0 0 1 1.5-.86l12 7.5a1 1 0 0 1 0 1.72l-12 7.5A1 1 0 0 1 7 19.5z"),
      std::string::npos);
}

TEST(Assets, IconsPaintInTheColourTheyAreGiven) {
  harness::ensure_qt_app();
  const ui::Hsla ink = ui::rgb(0x6277db);
  harness::Harness h(
      [&] {
        // Each 96 px square plus its 16 px gap makes a pitch of 112, so six icons and the left
        // padding need 16 + 6 * 112 = 688 across, and 16 + 96 + 16 = 128 down.
        auto row = ui::div().flex_row().gap(ui::px(16)).p(ui::px(16)).bg(ui::rgb(0xffffff));
        for (const std::string& path : PATHS) {
          std::move(row).child(ui::svg().path(path).size(ui::px(96)).flex_none().text_color(ink));
        }
        return ui::AnyElement(std::move(row));
      },
      {16 + 6 * 112, 128}, std::make_shared<ui::QtTextSystem>());
  // The harness is built before the app has this asset source, so the icons are counted only after
  // another draw.
  h.cx().app().set_asset_source(std::make_shared<Assets>());
  h.redraw();
  ASSERT_EQ(h.icons().size(), PATHS.size());
  const QImage image = h.png("settings_icons", ui::rgb(0xffffff));
  // Every icon leaves pixels of its colour inside its square, and the play triangle is solid at its middle.
  const ui::Rgba want = ui::to_rgba(ink);
  for (std::size_t i = 0; i < PATHS.size(); ++i) {
    int inked = 0;
    for (int y = 32; y < 224; ++y) {
      // Image pixels are twice the layout's units: icon 0 spans 32 to 224, and icon 5 spans 1152
      // to 1344.
      for (int x = static_cast<int>(32 + i * 224); x < static_cast<int>(224 + i * 224); ++x) {
        const QColor c = image.pixelColor(x, y);
        // The comparison adds 1 or 0; blended edge pixels differ too much from the ink to count.
        inked += std::abs(c.redF() - want.r) + std::abs(c.greenF() - want.g) + std::abs(c.blueF() - want.b) < 0.1;
      }
    }
    EXPECT_GT(inked, 300) << PATHS[i];
  }
  // This point is in layout units, not image pixels: x = 624 is the middle of the sixth square.
  harness::expect_pixel(image, {16 + 5 * 112 + 48, 64}, ink);
}

}  // namespace
