/*
 * Renders small element trees through a fixture and checks the primitives that svg, image and
 * canvas elements leave in the scene. The fixture has already drawn once when its constructor
 * returns, so two of the tests read the scene straight away, while the svg test installs its
 * assets afterwards and must draw again. Expected boxes follow from flex layout, with sizes in
 * pixels and positions measured from the window's top left corner.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tests/ui/element/element_fixture.h"
#include "ui/element/canvas.h"
#include "ui/element/img.h"
#include "ui/element/svg.h"

namespace ui {
namespace {

using namespace element_test;

// Holds assets in memory. A path absent from `files` loads as nullopt, which is how the missing
// icon is simulated, and `list` answers with nothing whatever `files` contains.
class MapAssets : public AssetSource {
 public:
  std::map<std::string, std::string> files;
  std::optional<std::vector<std::uint8_t>> load(std::string_view path) const override {
    // The map compares plain strings, so the view has to become a string for the lookup.
    auto found = files.find(std::string(path));
    if (found == files.end()) return std::nullopt;
    return std::vector<std::uint8_t>(found->second.begin(), found->second.end());
  }
  std::vector<std::string> list(std::string_view) const override { return {}; }
};

// Copies the primitives of type P out of the scene in entry order and skips other kinds, so an
// index in the result matches paint order among that type alone.
template <class P>
std::vector<P> painted(const Scene& scene) {
  std::vector<P> out;
  for (const auto& entry : scene.entries())
    if (auto p = std::get_if<P>(&entry.primitive)) out.push_back(*p);
  return out;
}

TEST(Picture, SvgDrawsItsAssetInTheTextColourUnlessGivenOneAndTurnedAsAsked) {
  auto assets = std::make_shared<MapAssets>();
  assets->files["icons/play.svg"] = "<svg/>";
  Fixture f([] {
    return AnyElement(div()
                          .flex_row()
                          .text([](TextStyleRefinement& t) { t.color = BLUE; })
                          .child(svg().path("icons/play.svg").size(px(15)).flex_none())
                          .child(svg().path("icons/play.svg").size(px(15)).text_color(RED).rotate(1.5f))
                          .child(svg().path("icons/missing.svg").size(px(15))));
  });
  f.cx.app().set_asset_source(assets);
  f.renderer.draw();
  auto svgs = painted<SvgImage>(f.renderer.scene());
  // Three svgs are laid out but only two are painted, because the one whose asset cannot be loaded
  // adds no primitive.
  ASSERT_EQ(svgs.size(), 2u);
  EXPECT_EQ(svgs[0].bounds, (Bounds{{0, 0}, {15, 15}}));
  EXPECT_EQ(*svgs[0].document, "<svg/>");
  // The first svg sets no colour of its own and takes the blue of the parent's text style; the
  // second overrides it with red.
  EXPECT_EQ(svgs[0].color, BLUE);
  EXPECT_EQ(svgs[0].rotation, 0);
  EXPECT_EQ(svgs[1].bounds.origin.x, 15);
  EXPECT_EQ(svgs[1].color, RED);
  EXPECT_EQ(svgs[1].rotation, 1.5f);
}

TEST(Picture, ImageKeepsItsProportionsAtTheWidthItIsGiven) {
  struct Case {
    // A factory rather than an element, so the fixture's render closure can build a new image
    // whenever it runs.
    std::function<Img()> image;
    Size expected;
  };
  // With natural size 100 by 50 the ratio is 2:1, so a full width of 200 gives height 100 and a
  // height of 25 gives width 50. A natural size of 0 by 0 has no ratio to apply, which leaves the
  // height at 0.
  for (const auto& [image, expected] :
       std::vector<Case>{{[] {
                            return img("/tmp/a.png", {100, 50});
                          },
                          {100, 50}},  // natural
                         {[] {
                            return std::move(img("/tmp/a.png", {100, 50})).w(percent(100));
                          },
                          {200, 100}},  // full width
                         {[] {
                            return std::move(img("/tmp/a.png", {100, 50})).h(px(25));
                          },
                          {50, 25}},
                         {[] {
                            return std::move(img("/tmp/a.png", {0, 0})).w(px(30));
                          },
                          {30, 0}}}) {  // no proportions
    // Aligning to the start keeps the column from stretching the image across its 200 px, so the
    // natural width can show.
    Fixture f([&] { return AnyElement(div().w(px(200)).flex_col().items(AlignItems::Start).child(image())); });
    auto images = painted<Image>(f.renderer.scene());
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].bounds.size, expected);
    EXPECT_EQ(images[0].path, "/tmp/a.png");
  }
}

TEST(Picture, CanvasDrawsWithItsClosuresInTheBoxItsStyleAsks) {
  // Declared before the fixture because the canvas closure writes to it through a reference during
  // the drawing.
  std::vector<Bounds> prepainted;
  Fixture f([&] {
    return AnyElement(div()
                          .flex_row()
                          .p(px(5))
                          .child(div().w(px(10)).h(px(10)))
                          .child(std::move(canvas([&](Bounds b, Frame&) { prepainted.push_back(b); },
                                                  [](Bounds b, Frame& frame) {
                                                    frame.scene().insert(Quad{b, Background(RED), {}, {}, {}});
                                                  }))
                                     .size(px(14))
                                     .flex_none()));
  });
  // The x of 15 is 5 px of padding plus the 10 px sibling, and y is the padding alone. A single
  // entry also shows that the first closure ran once for the one draw.
  EXPECT_EQ(prepainted, (std::vector<Bounds>{{{15, 5}, {14, 14}}}));
  EXPECT_EQ(painted<Quad>(f.renderer.scene()).at(0).bounds, (Bounds{{15, 5}, {14, 14}}));
}

}  // namespace
}  // namespace ui
