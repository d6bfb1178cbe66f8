/*
 * Checks what a scene records for each inserted primitive, how large an area a primitive may
 * paint, and which paths the builder accepts. Masks, opacities and layers are pushed and popped
 * around inserts, and each entry keeps the state in effect when it was inserted.
 */
#include "ui/scene/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ui/scene/path_builder.h"

namespace {

// The x doubles as an identity, so the tests can tell which entry is which.
ui::Quad quad(float x) { return {{{x, 0}, {10, 10}}, ui::black(), {}, {}, {}}; }

TEST(Scene, PrimitivesKeepPaintOrderWithTheMaskOpacityAndLayerInEffect) {
  ui::Scene scene;
  scene.insert(quad(0));
  scene.push_opacity(0.5f);
  scene.push_content_mask({{{0, 0}, {100, 100}}, ui::Corners<ui::Pixels>::all(8)});
  scene.push_layer({{10.2f, 10.7f}, {5.1f, 5}}, 2);
  scene.push_opacity(0.5f);
  // Nested masks intersect: 0 to 100 with 50 to 150 leaves 50 to 100. Nested opacities multiply,
  // 0.5 x 0.5 = 0.25.
  scene.push_content_mask({{{50, 50}, {100, 100}}, {}});
  scene.insert(quad(1));
  scene.pop_content_mask();
  scene.pop_opacity();
  scene.pop_layer();
  scene.insert(quad(2));
  scene.pop_content_mask();
  scene.pop_opacity();
  scene.insert(quad(3));

  const auto& e = scene.entries();
  ASSERT_EQ(e.size(), 4u);
  for (std::size_t i = 0; i < e.size(); ++i) EXPECT_EQ(std::get<ui::Quad>(e[i].primitive), quad(float(i)));
  EXPECT_FALSE(e[0].mask);
  EXPECT_EQ(e[1].mask->bounds, (ui::Bounds{{50, 50}, {50, 50}}));
  EXPECT_EQ(e[1].opacity, 0.25f);
  // Layer numbers start at 1, with 0 for no layer, so layer 1 has its bounds at index 0.
  EXPECT_EQ(e[1].layer, 1u);
  EXPECT_EQ(e[2].mask->corner_radii, ui::Corners<ui::Pixels>::all(8));
  EXPECT_EQ(e[2].opacity, 0.5f);
  EXPECT_EQ(e[2].layer, 0u);
  EXPECT_FALSE(e[3].mask);
  EXPECT_EQ(e[3].opacity, 1);
  // Layer bounds snap outward to half pixels at scale 2.
  EXPECT_EQ(scene.layer_bounds().at(0), (ui::Bounds{{10, 10.5f}, {5.5f, 5.5f}}));
}

TEST(Scene, PaintBoundsHoldWhatAPrimitiveMayTouch) {
  ui::Bounds box{{10, 10}, {20, 10}};
  auto path = ui::PathBuilder::stroke(2).move_to({0, 5}).line_to({10, 0}).build(ui::black());
  struct Case {
    ui::Primitive primitive;
    ui::Bounds expected;
  };
  // The outer shadow is moved down by 4 and grown by 6 + 2 = 8 on each side, giving x 2 to 38 and
  // y 6 to 32; the inset one stays in its box. The image box of 6 x 8 has a diagonal of 10, and a
  // square of that side around its centre (3, 4) holds it at any angle.
  std::vector<Case> cases = {
      {quad(4), {{4, 0}, {10, 10}}},
      {ui::Shadow{box, {}, {ui::black(), {0, 4}, 6, 2, false}}, {{2, 6}, {36, 26}}},
      {ui::Shadow{box, {}, {ui::black(), {0, 4}, 6, 2, true}}, box},
      {*path, {{-2, -2}, {14, 9}}},
      {ui::Underline{{5, 20}, 30, 1, ui::black(), true}, {{5, 16}, {30, 8}}},
      {ui::SvgImage{{{0, 0}, {6, 8}}, nullptr, ui::black(), 1}, {{-2, -1}, {10, 10}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::paint_bounds(c.primitive), c.expected) << c.primitive.index();
}

TEST(PathBuilder, BuildsContoursAndRefusesWhatCannotBeDrawn) {
  auto square = ui::PathBuilder::fill().move_to({0, 0}).line_to({4, 0}).line_to({4, 4}).close().build(ui::black());
  ASSERT_TRUE(square);
  // Two lines and a start make three points; close adds the start again as the fourth.
  EXPECT_EQ(square->contours.at(0).size(), 4u);
  EXPECT_EQ(square->contours[0].back(), (ui::Point{0, 0}));
  EXPECT_FALSE(square->stroke);

  float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::string name;
    std::expected<ui::Path, std::string> built;
  };
  std::vector<Case> failures = {
      {"no segment", ui::PathBuilder::stroke(1).move_to({1, 1}).build(ui::black())},
      {"not finite", ui::PathBuilder::fill().move_to({0, 0}).line_to({nan, 1}).build(ui::black())},
      {"zero stroke", ui::PathBuilder::stroke(0).move_to({0, 0}).line_to({1, 1}).build(ui::black())},
  };
  for (const Case& c : failures) EXPECT_FALSE(c.built) << c.name;
}

}  // namespace
