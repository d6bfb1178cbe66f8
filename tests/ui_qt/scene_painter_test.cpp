#include "ui/qt/scene_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "tests/ui_qt/qt_app.h"
#include "ui/scene/path_builder.h"
#include "ui/text/text_system.h"

namespace {

QColor pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Channels within a small tolerance (antialiasing and rounding).
void expect_color(const QImage& image, int x, int y, QColor expected, int tolerance = 6) {
  QColor c = pixel(image, x, y);
  EXPECT_NEAR(c.red(), expected.red(), tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(c.green(), expected.green(), tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(c.blue(), expected.blue(), tolerance) << "at " << x << "," << y;
}

// The dark pixels in [x0, x1) × [y0, y1).
int dark_pixels(const QImage& image, int x0, int x1, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += pixel(image, x, y).lightness() < 100;
  return n;
}

struct Fixture {
  Fixture() { ensure_qt_app(); }
  std::shared_ptr<ui::QtTextSystem> qt = std::make_shared<ui::QtTextSystem>();
  ui::TextSystem text{qt};
  ui::ScenePainter painter{*qt};

  QImage render(const ui::Scene& scene, ui::Size size, float scale) {
    QImage image = painter.render(scene, size, scale, ui::white());
    // Kept for a look: <temp>/<test name>@<scale>x.png
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    image.save(QString::fromStdString(testing::TempDir() + name + "@" + std::to_string(int(scale)) + "x.png"));
    return image;
  }
};

TEST(ScenePainter, QuadsBordersCornersMasksAndOpacity) {
  Fixture f;
  ui::Scene scene;
  // A red box with a 4 px blue border and round corners.
  scene.insert(ui::Quad{{{10, 10}, {60, 40}},
                        ui::rgb(0xFF0000),
                        ui::Edges<ui::Pixels>::all(4),
                        ui::rgb(0x0000FF),
                        ui::Corners<ui::Pixels>::all(12)});
  // Black at half opacity over white: grey.
  scene.push_opacity(0.5f);
  scene.insert(ui::Quad{{{80, 10}, {20, 20}}, ui::black(), {}, {}, {}});
  scene.pop_opacity();
  // A green box half outside its mask.
  scene.push_content_mask({{{80, 40}, {10, 20}}, {}});
  scene.insert(ui::Quad{{{80, 40}, {20, 20}}, ui::rgb(0x00FF00), {}, {}, {}});
  scene.pop_content_mask();
  // A gradient from red on the left to blue on the right.
  scene.insert(ui::Quad{
      {{10, 55}, {60, 10}}, ui::LinearGradient{90, {ui::rgb(0xFF0000), 0}, {ui::rgb(0x0000FF), 1}}, {}, {}, {}});
  for (float scale : {1.0f, 2.0f}) {
    QImage image = f.render(scene, {110, 70}, scale);
    auto at = [scale](float v) { return static_cast<int>(v * scale); };
    EXPECT_EQ(image.width(), at(110));
    expect_color(image, at(40), at(30), Qt::red);
    expect_color(image, at(40), at(11), Qt::blue);   // top border
    expect_color(image, at(11), at(11), Qt::white);  // outside the rounded corner
    expect_color(image, at(90), at(20), QColor(128, 128, 128));
    expect_color(image, at(85), at(50), Qt::green);
    expect_color(image, at(95), at(50), Qt::white);  // clipped away
    expect_color(image, at(11), at(60), Qt::red, 12);
    expect_color(image, at(40), at(60), QColor(128, 0, 128), 12);
    expect_color(image, at(69), at(60), Qt::blue, 12);
  }
}

TEST(ScenePainter, TextPathsUnderlinesAndSvg) {
  Fixture f;
  ui::Scene scene;
  ui::TextRun run;
  run.len = 4;
  run.font = ui::Font::named(ui::SYSTEM_UI_FONT_FAMILY);
  run.color = ui::black();
  run.underline = ui::UnderlineStyle{ui::rgb(0xFF0000), 1, true};
  ui::ShapedLine line = f.text.shape_line("MMMM", 20, std::span(&run, 1));
  line.paint(scene, {10, 10}, 30);
  auto chevron = ui::PathBuilder::stroke(2, true).move_to({80, 10}).line_to({90, 20}).line_to({100, 10});
  scene.insert(*chevron.build(ui::rgb(0x0000FF)));
  auto svg = std::make_shared<const std::string>(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="5" fill="black"/></svg>)");
  scene.insert(ui::SvgImage{{{80, 40}, {20, 20}}, svg, ui::rgb(0x00FF00), 0});
  scene.insert(ui::SvgImage{{{110, 40}, {20, 20}}, svg, ui::rgb(0x00FF00), 3.14159265f});

  QImage image = f.render(scene, {140, 70}, 1);
  // Some dark pixels where the glyphs are, none right of the line.
  int right = 10 + static_cast<int>(line.width());
  EXPECT_GT(dark_pixels(image, 10, right, 10, 40), 20);
  EXPECT_EQ(dark_pixels(image, right + 2, 78, 10, 40), 0);
  // The wavy underline is red, below the baseline.
  int red = 0;
  for (int y = 25; y < 45; ++y)
    for (int x = 10; x < right; ++x) red += pixel(image, x, y).red() > 200 && pixel(image, x, y).green() < 80;
  EXPECT_GT(red, 10);
  expect_color(image, 90, 19, Qt::blue, 40);  // the stroke's join
  // The SVG's top half is tinted green; turned half a turn, the bottom half is.
  expect_color(image, 90, 44, Qt::green);
  expect_color(image, 90, 56, Qt::white);
  expect_color(image, 120, 56, Qt::green);
  expect_color(image, 120, 44, Qt::white);
}

TEST(ScenePainter, ImagesFromFilesScaleIntoTheirBounds) {
  Fixture f;
  QImage source(2, 1, QImage::Format_RGB32);
  source.setPixelColor(0, 0, Qt::red);
  source.setPixelColor(1, 0, Qt::blue);
  std::string path = testing::TempDir() + "two_pixels.png";
  ASSERT_TRUE(source.save(QString::fromStdString(path)));
  ui::Scene scene;
  scene.insert(ui::Image{{{0, 0}, {40, 20}}, path});
  scene.insert(ui::Image{{{0, 20}, {40, 20}}, path + ".missing"});  // left out
  QImage image = f.render(scene, {40, 40}, 1);
  expect_color(image, 5, 10, Qt::red, 30);
  expect_color(image, 35, 10, Qt::blue, 30);
  expect_color(image, 20, 30, Qt::white, 0);
}

TEST(ScenePainter, ShadowsDarkenAroundTheBoxOnly) {
  Fixture f;
  ui::Scene scene;
  ui::Bounds box{{30, 30}, {40, 40}};
  for (const ui::BoxShadow& shadow : ui::large_shadow()) scene.insert(ui::Shadow{box, {}, shadow});
  scene.insert(ui::Quad{box, ui::white(), {}, {}, {}});
  QImage image = f.render(scene, {100, 100}, 1);
  EXPECT_LT(pixel(image, 50, 74).lightness(), 250);  // below the box, where the offset shadow falls
  expect_color(image, 50, 50, Qt::white, 0);
  expect_color(image, 2, 2, Qt::white, 0);
}

TEST(ScenePainter, TextInAScriptNoFontCoversIsPaintedAsMissingGlyphs) {
  Fixture f;
  // Arabic with harakat, then Devanagari, which has no font on a desktop with only the DejaVu families.
  const std::string s =
      " \u0647\u0650\u0646\u0652\u062f\u0650\u064a \u0939\u093f\u0928\u094d\u0926\u0940 "
      "\u092d\u093e\u0937\u093e";
  ui::TextRun run;
  run.len = s.size();
  run.font = ui::Font::named("DejaVu Sans");
  run.color = ui::black();
  const ui::ShapedLine line = f.text.shape_line(s, 20, std::span(&run, 1));
  ui::Scene scene;
  line.paint(scene, {10, 10}, 30);
  const QImage image = f.render(scene, {300, 50}, 1);
  // The right-to-left line shows the Devanagari on its left, the Arabic on its right: both are drawn.
  const int middle = 10 + static_cast<int>(line.x_for_index(s.find("\u0939")));
  const int right = 10 + static_cast<int>(line.width());
  EXPECT_GT(dark_pixels(image, 10, middle, 10, 45), 20);
  EXPECT_GT(dark_pixels(image, middle, right, 10, 45), 20);
}

}  // namespace
