#include "ui/scene/scene_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/scene/scene.h"

namespace {

ui::Quad box(float x, ui::Hsla color = ui::black()) { return {{{x, 0}, {10, 10}}, color, {}, {}, {}}; }

ui::Scene scene_of(const std::vector<ui::Quad>& quads) {
  ui::Scene scene;
  for (const ui::Quad& q : quads) scene.insert(q);
  return scene;
}

// What two scenes of quads damage: the entries left over once the rest is matched in order.
TEST(SceneDamage, TheEntriesNotMatchedInOrderAreTheDamage) {
  const ui::Hsla red = ui::rgb(0xFF0000);
  struct Case {
    const char* name;
    std::vector<ui::Quad> before, after;
    std::vector<ui::Bounds> damage;
  };
  const std::vector<Case> cases = {
      {"nothing changed", {box(0), box(20)}, {box(0), box(20)}, {}},
      {"a colour changed",
       {box(0), box(20), box(40)},
       {box(0), box(20, red), box(40)},
       {box(20).bounds, box(20).bounds}},
      {"one moved", {box(0), box(20)}, {box(0), box(25)}, {box(20).bounds, box(25).bounds}},
      {"one added", {box(0), box(40)}, {box(0), box(20), box(40)}, {box(20).bounds}},
      {"one gone", {box(0), box(20), box(40)}, {box(0), box(40)}, {box(20).bounds}},
  };
  for (const Case& c : cases) {
    const ui::Damage damage = ui::scene_damage(scene_of(c.before), scene_of(c.after));
    EXPECT_FALSE(damage.whole) << c.name;
    EXPECT_EQ(damage.areas.size(), c.damage.size()) << c.name;
    for (std::size_t i = 0; i < std::min(damage.areas.size(), c.damage.size()); ++i) {
      EXPECT_EQ(damage.areas[i], c.damage[i]) << c.name;
    }
  }
}

// Where two overlap, the one on top changed even though both are still there: one of them is damage.
TEST(SceneDamage, TwoSwappedEntriesAreDamage) {
  const ui::Damage damage = ui::scene_damage(scene_of({box(0), box(5), box(40)}), scene_of({box(5), box(0), box(40)}));
  ASSERT_EQ(damage.areas.size(), 2u);
  EXPECT_EQ(damage.areas[0], damage.areas[1]);
  EXPECT_TRUE(damage.areas[0] == box(0).bounds || damage.areas[0] == box(5).bounds);
}

TEST(SceneDamage, AMaskedEntryDamagesOnlyInsideItsMaskAndAWhollyNewSceneAllTheWindow) {
  ui::Scene before = scene_of({box(0)}), after = scene_of({box(0)});
  after.push_content_mask({{{20, 0}, {5, 5}}, {}});
  after.insert(box(20));
  after.insert(box(40));
  after.pop_content_mask();
  ui::Damage damage = ui::scene_damage(before, after);
  ASSERT_EQ(damage.areas.size(), 1u);
  EXPECT_EQ(damage.areas[0], (ui::Bounds{{20, 0}, {5, 5}}));

  std::vector<ui::Quad> old_boxes, new_boxes;
  for (int i = 0; i < 100; ++i) {
    old_boxes.push_back(box(static_cast<float>(i)));
    new_boxes.push_back(box(static_cast<float>(i) + 0.5F));
  }
  EXPECT_TRUE(ui::scene_damage(scene_of(old_boxes), scene_of(new_boxes)).whole);
}

}  // namespace

// A blink shows and hides its entries wherever the frame painted them (twice here, once inside a mask), and damages
// only where they paint; a scene with them hidden differs from one with them shown just there.
TEST(SceneDamage, ABlinkDamagesWhereItsOwnEntriesPaint) {
  constexpr std::uint64_t CARET = 7;
  ui::Scene scene;
  scene.insert(box(0));
  scene.push_blink(CARET, true);
  scene.insert(box(20));
  scene.pop_blink();
  scene.insert(box(40));
  scene.push_content_mask({{{60, 0}, {5, 10}}, {}});
  scene.push_blink(CARET, true);
  scene.insert(box(60));
  scene.pop_blink();
  scene.pop_content_mask();
  const ui::Scene shown = scene;

  EXPECT_TRUE(ui::show_blink(scene, CARET, true).empty()) << "already shown";
  EXPECT_TRUE(ui::show_blink(scene, CARET + 1, false).empty()) << "not in the scene";
  const std::vector<ui::Bounds> caret_areas = {box(20).bounds, {{60, 0}, {5, 10}}};
  EXPECT_EQ(ui::show_blink(scene, CARET, false).areas, caret_areas);
  std::vector<bool> hidden;
  for (const ui::SceneEntry& entry : scene.entries()) hidden.push_back(entry.hidden);
  EXPECT_EQ(hidden, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(ui::scene_damage(shown, scene).areas,
            (std::vector<ui::Bounds>{box(20).bounds, box(20).bounds, {{60, 0}, {5, 10}}, {{60, 0}, {5, 10}}}));
  EXPECT_EQ(ui::show_blink(scene, CARET, true).areas, caret_areas);
  EXPECT_TRUE(ui::scene_damage(shown, scene).empty());
}

namespace {

// A highlight over three rows (each 10 high, from x 0 to 100) whose middle row ends at `middle_end`.
ui::Path highlight(float middle_end, std::optional<ui::Path::Stroke> stroke = std::nullopt) {
  return {{{{20, 0},
            {100, 0},
            {100, 10},
            {middle_end, 10},
            {middle_end, 20},
            {60, 20},
            {60, 30},
            {0, 30},
            {0, 10},
            {20, 10}}},
          stroke,
          ui::black()};
}

// A filled highlight that changed in one row damages that row (a pixel more for smoothed edges), across its width,
// and not the rows where its edges stayed; a stroked one, whose joins reach along the outline, damages all of it.
TEST(SceneDamage, AFilledOutlineDamagesOnlyTheRowsWhereItsEdgesChanged) {
  ui::Scene before, after;
  before.insert(box(200));
  before.insert(highlight(100));
  after.insert(box(200));
  after.insert(highlight(80));
  EXPECT_EQ(ui::scene_damage(before, after).areas, (std::vector<ui::Bounds>{{{-1, 9}, {102, 12}}}));

  ui::Scene stroked_before, stroked_after;
  stroked_before.insert(highlight(100, ui::Path::Stroke{}));
  stroked_after.insert(highlight(80, ui::Path::Stroke{}));
  const ui::Damage stroked = ui::scene_damage(stroked_before, stroked_after);
  ASSERT_EQ(stroked.areas.size(), 2u);
  EXPECT_EQ(stroked.areas[0].size.height, 32);
}

}  // namespace
