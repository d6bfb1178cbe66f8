// Small element trees drawn through the whole frame pipeline with the Qt text system, rendered as the Qt window
// paints them, and checked by probing pixels. Each rendering is kept as <temp>/<test>@<scale>x.png for a look.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tests/ui_qt/qt_app.h"
#include "ui/element/anchored.h"
#include "ui/element/animation.h"
#include "ui/element/div.h"
#include "ui/element/svg.h"
#include "ui/element/text.h"
#include "ui/element/window_renderer.h"
#include "ui/qt/frame_image.h"
#include "ui/test_platform/test_app_context.h"

namespace ui {
namespace {

// GREEN is (0, 160, 0), not Qt::green's (0, 255, 0), so probes for it spell the colour out.
const Hsla RED = rgb(0xFF0000), BLUE = rgb(0x0000FF), GREEN = rgb(0x00A000);

// A root view that calls `build` again on every render, so a second draw gets a fresh tree that
// reads the current state of whatever the closure captured.
struct TreeView {
  std::function<AnyElement()> build;
  AnyElement render(Window&, Context<TreeView>&) { return build(); }
};

class OneIcon : public AssetSource {
 public:
  // The path must match exactly; any other yields nullopt. The bytes are a fresh copy of the
  // static string, which the caller owns.
  std::optional<std::vector<std::uint8_t>> load(std::string_view path) const override {
    // The left half of the box filled.
    static const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)"
                                   R"(<rect width="12" height="24" fill="currentColor"/></svg>)";
    if (path != "icons/half.svg") return std::nullopt;
    return std::vector<std::uint8_t>(svg.begin(), svg.end());
  }
  std::vector<std::string> list(std::string_view) const override { return {"icons/half.svg"}; }
};

// Members are initialised in declaration order, and the order matters: the context opens the
// window and creates the root view, and the renderer is then made from the window, the text system
// and that view.
struct Rendering {
  TestAppContext cx;
  // The comma operator runs ensure_qt_app() first, so the application is there before the text
  // system is constructed.
  std::shared_ptr<QtTextSystem> text_system = (ensure_qt_app(), std::make_shared<QtTextSystem>());
  Window& window;
  Entity<TreeView> root;
  WindowRenderer renderer;

  Rendering(std::function<AnyElement()> build, float scale = 1)
      : window(cx.open_window([scale](Window& w, App&) {
          w.set_viewport_size({200, 100});
          w.set_scale_factor(scale);
        })),
        root(cx.app().new_entity<TreeView>([&](Context<TreeView>&) { return TreeView{std::move(build)}; })),
        renderer(WindowRenderer::for_view(window, text_system, root)) {
    cx.app().set_asset_source(std::make_shared<OneIcon>());
  }

  QImage render() {
    // draw() has to come first, since render_frame() paints the scene that the renderer holds
    // after it.
    renderer.draw();
    QImage image = render_frame(renderer.scene(), window, *text_system, white());
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // The scale is cut to a whole number for the name. A test that renders twice at one scale
    // overwrites its first picture, so the last one is kept.
    image.save(QString::fromStdString(testing::TempDir() + name + "@" +
                                      std::to_string(static_cast<int>(window.scale_factor())) + "x.png"));
    return image;
  }
};

// The pixel at a logical point of an image rendered at `scale`.
QColor probe(const QImage& image, float x, float y) {
  // The scale comes from the image itself, so callers pass the same logical point at every scale:
  // x = 11.5 reads column 11 at scale 1 and column 23 at scale 2.
  float scale = static_cast<float>(image.devicePixelRatio());
  return image.pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale));
}

void expect_near(QColor actual, QColor expected, const std::string& where, int tolerance = 8) {
  EXPECT_NEAR(actual.red(), expected.red(), tolerance) << where;
  EXPECT_NEAR(actual.green(), expected.green(), tolerance) << where;
  EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << where;
}

// Counts device pixels, not logical ones, so the same rectangle gives about four times the count
// at scale 2.
int count(const QImage& image, QRect logical, const std::function<bool(QColor)>& matches) {
  int n = 0;
  float scale = static_cast<float>(image.devicePixelRatio());
  // QRect's right() and bottom() name the last pixel inside, hence the + 1 for an exclusive end. A
  // rectangle with left 10 and width 60 has right() 69, so at scale 2 the columns run from 20 to
  // 139.
  for (int y = static_cast<int>(logical.top() * scale); y < static_cast<int>((logical.bottom() + 1) * scale); ++y)
    for (int x = static_cast<int>(logical.left() * scale); x < static_cast<int>((logical.right() + 1) * scale); ++x)
      n += matches(image.pixelColor(x, y));
  return n;
}

TEST(Rendering, BoxesLaidOutWithBordersRoundedCornersAndOpacityAtEveryScale) {
  for (float scale : {1.0f, 2.0f}) {
    Rendering r(
        [] {
          // The padding puts the card at x 10 to 90 and y 10 to 50, and the gap puts the second
          // box at x 100 to 140. The card's left border covers x 10 to 13 and its bottom border y
          // 47 to 50, which is where the border probes fall. The corner's circle has its centre at
          // (20, 20) and radius 10, so (10.5, 10.5), some 13.4 away, stays white.
          return AnyElement(
              div()
                  .size_full()
                  .flex_row()
                  .p(px(10))
                  .gap(px(10))
                  .child(div().w(px(80)).h(px(40)).bg(BLUE).rounded(px(10)).border(Edges<Pixels>::all(3), RED))
                  .child(div().w(px(40)).h(px(40)).bg(black()).opacity(0.5f)));
        },
        scale);
    QImage image = r.render();
    ASSERT_EQ(image.width(), static_cast<int>(200 * scale));
    struct Probe {
      float x, y;
      QColor expected;
      const char* what;
    };
    for (const auto& [x, y, expected, what] :
         {Probe{50, 30, Qt::blue, "card inside"}, Probe{11.5f, 30, Qt::red, "card's left border"},
          Probe{50, 48.5f, Qt::red, "card's bottom border"},
          Probe{10.5f, 10.5f, Qt::white, "outside the card's rounded corner"},
          Probe{120, 30, QColor(127, 127, 127), "half-transparent black box"},
          Probe{165, 30, Qt::white, "past the last box"}, Probe{50, 5, Qt::white, "the padding"}}) {
      expect_near(probe(image, x, y), expected, std::string(what) + " at scale " + std::to_string(scale));
    }
  }
}

TEST(Rendering, TextTakesItsContainersColourAndIsCutAtItsBox) {
  Rendering r([] {
    return AnyElement(div()
                          .size_full()
                          .p(px(10))
                          .text([](TextStyleRefinement& t) { t.color = GREEN; })
                          .child(div()
                                     .w(px(60))
                                     .text([](TextStyleRefinement& t) {
                                       t.white_space = WhiteSpace::Nowrap;
                                       t.text_overflow = TextOverflow::Ellipsis;
                                     })
                                     .child(text("Long words that never fit in the box"))));
  });
  QImage image = r.render();
  // The bounds are loose so that antialiased glyph edges, blended with the white background, count
  // as well as full (0, 160, 0) pixels.
  auto green = [](QColor c) { return c.green() > 100 && c.red() < 90 && c.blue() < 90; };
  auto inked = [](QColor c) { return c.lightness() < 200; };
  EXPECT_GT(count(image, QRect(10, 10, 60, 20), green), 20);
  // The box ends at x = 70; the search starts two pixels later and runs to the viewport's right
  // edge at 200, over its full height.
  EXPECT_EQ(count(image, QRect(72, 0, 128, 100), inked), 0);  // nothing spills past the box
}

TEST(Rendering, IconsScrolledContentAndOverlaysLandWhereTheTreeSaysAndNoFurther) {
  ScrollHandle scroll;
  Rendering r([&] {
    std::vector<AnyElement> rows;
    // flex_none keeps each row 30 high, so the four rows make 120 and overflow the 40 high list
    // instead of shrinking to fit it.
    for (int i = 0; i < 4; ++i) rows.emplace_back(div().flex_none().h(px(30)).bg(i % 2 == 0 ? RED : BLUE));
    return AnyElement(
        div()
            .size_full()
            .flex_row()
            .text([](TextStyleRefinement& t) { t.color = GREEN; })
            // Turned half a turn by its animation's end: the right half of the icon is filled.
            .child(with_animation("turn", svg().path("icons/half.svg").size(px(24)).flex_none(),
                                  Animation{std::chrono::milliseconds(0)},
                                  [](Svg s, float t) { return std::move(s).rotate(t * 3.14159265f); }))
            .child(div().id("list").w(px(50)).h(px(40)).flex_col().overflow_y_scroll(scroll).children(std::move(rows)))
            .child(anchored().position({80, 30}).child(div().w(px(20)).h(px(20)).bg(black()))));
  });
  QImage image = r.render();
  // The animation has no duration, so the first frame already shows its end, t = 1, a turn by pi.
  // That moves the filled half from x 0 to 12 over to x 12 to 24.
  expect_near(probe(image, 6, 12), Qt::white, "icon's left half");
  expect_near(probe(image, 18, 12), QColor(0, 160, 0), "icon's right half, in the text colour");
  expect_near(probe(image, 40, 10), Qt::red, "first row");
  expect_near(probe(image, 40, 35), Qt::blue, "second row");
  // The second row spans y 30 to 70 only as far as the list's clip at 40; without the clip this
  // point would be blue.
  expect_near(probe(image, 40, 45), Qt::white, "below the clipping list");
  expect_near(probe(image, 90, 40), Qt::black, "overlay");

  // Moving the content up by 30 puts the second row at y 0 to 30 and the third at 30 to 60, of
  // which the list shows the first 10 pixels.
  scroll.set_offset({0, -30});
  // The offset was set straight on the handle, so the window is invalidated by hand before it is
  // drawn again.
  r.window.invalidate();
  image = r.render();
  expect_near(probe(image, 40, 10), Qt::blue, "second row, scrolled to the top");
  expect_near(probe(image, 40, 35), Qt::red, "third row");
}

}  // namespace
}  // namespace ui
