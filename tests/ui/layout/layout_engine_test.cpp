/*
 * Builds small style trees, lays them out and compares the resulting boxes with sizes worked out
 * by hand. Children are requested before their parent, because the parent takes their ids;
 * compute_layout then runs on the root, and only after that are bounds and content sizes read. The
 * words helper stands in for a text shaper, so that wrapping, shrinking and content sizes follow
 * from simple arithmetic.
 */
#include "ui/layout/layout_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
// GoogleTest finds PrintTo by the namespace of its argument, so these overloads must be in ui for
// failure messages to show numbers.
void PrintTo(const Bounds& b, std::ostream* os) {
  *os << "(" << b.origin.x << ", " << b.origin.y << ", " << b.size.width << " x " << b.size.height << ")";
}
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
}  // namespace ui

namespace {

using ui::AvailableSize;
using ui::AvailableSpace;
using ui::Bounds;
using ui::LayoutEngine;
using ui::LayoutId;
using ui::Length;
using ui::Style;

// A paragraph of equal words, 10 px a letter, one space between words, 20 px a line, wrapped greedily.
ui::MeasureFn words(std::vector<int> letters) {
  // The word lengths are captured by copy, since the engine calls this function after words has
  // returned.
  return [letters](ui::KnownSize known, AvailableSize space) {
    // Stands for no limit, as under max-content, where the paragraph stays on one line.
    float limit = 1e9f;
    // A width already settled by the layout takes precedence over the space on offer.
    if (known.width) {
      limit = *known.width;
    } else if (space.width.is_definite()) {
      limit = space.width.value;
    } else if (space.width.kind == AvailableSpace::Kind::MinContent) {
      // With a limit of 0 each word gets its own line, so the widest word becomes the width.
      limit = 0;
    }
    float line = 0, widest = 0;
    int lines = 1;
    for (int n : letters) {
      float w = 10.0f * static_cast<float>(n);
      // The 10 is the space before the word. The check on line > 0 keeps a word that is wider than
      // the limit on its line instead of opening an empty one: {6, 3} at limit 50 gives 60 on the
      // first line and 30 on the second, so 60 x 40.
      if (line > 0 && line + 10 + w > limit) {
        ++lines;
        line = 0;
      }
      line += (line > 0 ? 10 : 0) + w;
      widest = std::max(widest, line);
    }
    // Returns the width the words take, not the limit; it can be smaller or, for a long word,
    // larger. An empty paragraph is 0 x 20.
    return ui::Size{widest, 20.0f * static_cast<float>(lines)};
  };
}

Style sized(float w, float h) {
  Style s;
  s.width = ui::px(w);
  s.height = ui::px(h);
  return s;
}

Style flex_1() {
  Style s;
  s.flex_1();
  return s;
}

Bounds b(float x, float y, float w, float h) { return {{x, y}, {w, h}}; }

Style tall(float h) {
  Style s;
  s.height = ui::px(h);
  return s;
}

AvailableSize definite(float w, float h) { return {AvailableSpace::definite(w), AvailableSpace::definite(h)}; }

struct FlexCase {
  std::string name;
  Style container;
  std::vector<Style> children;
  std::vector<Bounds> expected;
};

TEST(LayoutEngine, FlexContainersPlaceTheirItems) {
  Style row = sized(300, 100);
  // Two items with a basis of 200 overflow this row by 60. Their weights are 200 x 1 and 200 x 2,
  // so they give up 20 and 40 and end at 180 and 160.
  Style narrow = sized(340, 100);
  Style padded = row;
  // The first item starts at 10, inside the padding, and the second at 10 + 50 + 5 = 65.
  padded.padding = ui::Edges<Length>::all(ui::px(10));
  padded.column_gap = ui::px(5);
  Style column = sized(300, 100);
  column.flex_direction = ui::FlexDirection::Column;
  Style centered = row;
  centered.align_items = ui::AlignItems::Center;
  centered.justify_content = ui::JustifyContent::Center;
  // Three items of 50 leave 150 free, split into two gaps of 75, hence the starts at 0, 125 and
  // 250.
  Style between = row;
  between.justify_content = ui::JustifyContent::SpaceBetween;
  Style end = row;
  end.justify_content = ui::JustifyContent::End;
  end.align_items = ui::AlignItems::End;
  // Two items need 40 + 10 + 40 = 90 and fit in 100; a third would need 140 and wraps. The first
  // line is as high as its tallest item, 20, so the second starts at 20 + 4 = 24 although the
  // container has height to spare.
  Style wrapping = sized(100, 100);
  wrapping.flex_wrap = ui::FlexWrap::Wrap;
  wrapping.column_gap = ui::px(10);
  wrapping.row_gap = ui::px(4);
  Style grow_two = flex_1();
  grow_two.flex_grow = 2;
  // Equal shares of 300 would be 150 each. This item stops at 50, and the other takes the
  // remaining 250.
  Style capped = flex_1();
  capped.max_width = ui::px(50);
  Style basis_shrink;
  basis_shrink.flex_basis = ui::px(200);
  Style basis_shrink_twice = basis_shrink;
  basis_shrink_twice.flex_shrink = 2;
  // Two of these need 400 in a row of 300, and the second runs past the row's end rather than
  // shrinking.
  Style rigid = sized(200, 10);
  rigid.flex_none();
  Style self_end = sized(20, 10);
  self_end.align_self = ui::AlignItems::End;
  // The margin counts in the flow: the item starts at 7, and the next one at 7 + 20 = 27.
  Style margined = sized(20, 10);
  margined.margin.left = ui::px(7);
  margined.margin.top = ui::px(3);
  // Half of the row's 300 is 150, and 2 rem come to 32, so one rem is 16 px here.
  Style percent;
  percent.width = ui::percent(50);
  percent.height = ui::rems(2);
  // The width of 500 is cut to a quarter of 300, which is 75, and the height of 10 is raised to
  // 40.
  Style clamped = sized(500, 10);
  clamped.max_width = ui::percent(25);
  clamped.min_height = ui::px(40);

  // Expected boxes are listed in child order, one for each child, since the loop below indexes
  // them by child. Children without a measure function have no content, so a size left auto is 0
  // along the main axis and stretches across it.
  std::vector<FlexCase> cases = {
      {"row stretches auto heights", row, {sized(50, 20), Style{}}, {b(0, 0, 50, 20), b(50, 0, 0, 100)}},
      {"padding and gap", padded, {sized(50, 20), sized(30, 20)}, {b(10, 10, 50, 20), b(65, 10, 30, 20)}},
      {"column stretches widths", column, {tall(30), Style{}}, {b(0, 0, 300, 30), b(0, 30, 300, 0)}},
      {"centre on both axes", centered, {sized(100, 20)}, {b(100, 40, 100, 20)}},
      {"space between",
       between,
       {sized(50, 10), sized(50, 10), sized(50, 10)},
       {b(0, 0, 50, 10), b(125, 0, 50, 10), b(250, 0, 50, 10)}},
      {"end on both axes", end, {sized(50, 10)}, {b(250, 90, 50, 10)}},
      {"align-self overrides", row, {self_end}, {b(0, 90, 20, 10)}},
      {"margins offset items", row, {margined, sized(20, 10)}, {b(7, 3, 20, 10), b(27, 0, 20, 10)}},
      {"flex 1 shares the free space",
       row,
       {sized(60, 10), flex_1(), flex_1()},
       {b(0, 0, 60, 10), b(60, 0, 120, 100), b(180, 0, 120, 100)}},
      {"grow ratios", row, {flex_1(), grow_two}, {b(0, 0, 100, 100), b(100, 0, 200, 100)}},
      {"a capped item gives its share away", row, {capped, flex_1()}, {b(0, 0, 50, 100), b(50, 0, 250, 100)}},
      {"shrink weighted by basis times factor",
       narrow,
       {basis_shrink, basis_shrink_twice},
       {b(0, 0, 180, 100), b(180, 0, 160, 100)}},
      {"flex none does not shrink", row, {rigid, rigid}, {b(0, 0, 200, 10), b(200, 0, 200, 10)}},
      {"wrap onto the next line",
       wrapping,
       {sized(40, 10), sized(40, 20), sized(40, 10)},
       {b(0, 0, 40, 10), b(50, 0, 40, 20), b(0, 24, 40, 10)}},
      {"percent and rem sizes", row, {percent}, {b(0, 0, 150, 32)}},
      {"max in percent, min height", row, {clamped}, {b(0, 0, 75, 40)}},
  };
  for (const FlexCase& c : cases) {
    LayoutEngine engine;
    std::vector<LayoutId> children;
    for (const Style& child : c.children) children.push_back(engine.request_layout(child, {}));
    LayoutId root = engine.request_layout(c.container, children);
    // The containers have fixed sizes, so it is those, not the 800 x 600 offered, that the
    // children are placed in and that percentages refer to.
    engine.compute_layout(root, definite(800, 600));
    for (std::size_t i = 0; i < children.size(); ++i) {
      EXPECT_EQ(engine.layout_bounds(children[i]), c.expected[i]) << c.name << ", child " << i;
    }
  }
}

TEST(LayoutEngine, TextItemsShrinkToTheirLongestWordUnlessTheyClip) {
  // Two paragraphs (100 and 70 px on one line) share an 85 px row. Shrinking in proportion would make the first
  // 50 px, below its 60 px word: it keeps 60 unless it clips, and the second takes what it can.
  for (bool clip : {false, true}) {
    LayoutEngine engine;
    Style text;
    if (clip) text.overflow_x = ui::Overflow::Hidden;
    // The two need 170 in 85, so halving gives 50 and 35. When the first holds at 60, 25 would be
    // left for the second, but its own longest word needs 30, so the row overflows by 5.
    LayoutId first = engine.request_measured_layout(text, words({6, 3}));
    LayoutId second = engine.request_measured_layout(Style{}, words({3, 3}));
    Style row = sized(85, 100);
    // Without this the items would stretch to 100 and hide the height of their wrapped lines.
    row.align_items = ui::AlignItems::Start;
    LayoutId ids[] = {first, second};
    engine.compute_layout(engine.request_layout(row, ids), definite(800, 600));
    if (clip) {
      // The box is 50 wide though its longest word is 60, which is what clipping permits.
      EXPECT_EQ(engine.layout_bounds(first), b(0, 0, 50, 40));
      EXPECT_EQ(engine.layout_bounds(second), b(50, 0, 35, 40));
    } else {
      EXPECT_EQ(engine.layout_bounds(first), b(0, 0, 60, 40));
      EXPECT_EQ(engine.layout_bounds(second), b(60, 0, 30, 40));
    }
  }
}

TEST(LayoutEngine, WrappedTextGetsTheHeightOfItsLinesInAColumn) {
  LayoutEngine engine;
  // Inside the padding 70 px remain. Two words need 40 + 10 + 40 = 90, so each takes a line: 60 px
  // of text, 70 with the padding.
  LayoutId text = engine.request_measured_layout(Style{}, words({4, 4, 4}));
  Style column;
  column.flex_direction = ui::FlexDirection::Column;
  column.width = ui::px(80);
  column.padding = ui::Edges<Length>::all(ui::px(5));
  LayoutId root = engine.request_layout(column, std::span(&text, 1));
  EXPECT_EQ(engine.compute_layout(root, definite(800, 600)), (ui::Size{80, 70}));
  EXPECT_EQ(engine.layout_bounds(text), b(5, 5, 70, 60));
}

TEST(LayoutEngine, ContentSizedRootsForEachKindOfSpace) {
  // A chip: padding around a text, laid out as a root with each kind of space.
  struct Case {
    AvailableSize space;
    ui::Size expected;
  };
  // On one line the text is 60 + 10 + 30 + 10 + 20 = 130, or 140 with padding. For min-content the
  // width is the longest word, 60, and the height is then measured at that width: 30 + 10 + 20 =
  // 60 fits on the second line, so 40 rather than the 60 of one word a line. A definite 100 leaves
  // 90 for text, and the root fills the whole 100.
  std::vector<Case> cases = {
      {{AvailableSpace::max_content(), AvailableSpace::definite(20)}, {140, 20}},
      {{AvailableSpace::min_content(), AvailableSpace::max_content()}, {70, 40}},
      {{AvailableSpace::definite(100), AvailableSpace::max_content()}, {100, 40}},
  };
  for (const Case& c : cases) {
    LayoutEngine engine;
    LayoutId text = engine.request_measured_layout(Style{}, words({6, 3, 2}));
    Style chip;
    chip.padding.left = ui::px(5);
    chip.padding.right = ui::px(5);
    LayoutId root = engine.request_layout(chip, std::span(&text, 1));
    EXPECT_EQ(engine.compute_layout(root, c.space), c.expected);
  }
}

TEST(LayoutEngine, AbsoluteChildrenUseInsetsWithinThePaddingBox) {
  LayoutEngine engine;
  Style fill;
  fill.position = ui::Position::Absolute;
  fill.inset = ui::Edges<Length>::all(ui::px(0));
  Style pill = sized(100, 34);
  pill.position = ui::Position::Absolute;
  pill.inset.right = ui::px(16);
  pill.inset.bottom = ui::px(44);
  Style centred = sized(50, 50);
  // With no insets, this one is placed by the parent's centring: (400 - 50) / 2 = 175 and (300 -
  // 50) / 2 = 125.
  centred.position = ui::Position::Absolute;
  Style in_flow = sized(100, 100);
  LayoutId ids[] = {engine.request_layout(fill, {}), engine.request_layout(pill, {}),
                    engine.request_layout(centred, {}), engine.request_layout(in_flow, {})};
  Style root = sized(400, 300);
  root.border_widths = ui::Edges<ui::Pixels>::all(1);
  root.padding = ui::Edges<Length>::all(ui::px(9));
  root.justify_content = ui::JustifyContent::Center;
  root.align_items = ui::AlignItems::Center;
  engine.compute_layout(engine.request_layout(root, ids), definite(400, 300));
  // Insets count from the inside of the 1 px border and ignore the padding of 9, so the padding
  // box runs from 1 to 399 and from 1 to 299. The pill's right and bottom edges are measured back
  // from those ends.
  EXPECT_EQ(engine.layout_bounds(ids[0]), b(1, 1, 398, 298));
  EXPECT_EQ(engine.layout_bounds(ids[1]), b(399 - 16 - 100, 299 - 44 - 34, 100, 34));
  EXPECT_EQ(engine.layout_bounds(ids[2]), b(175, 125, 50, 50));
  // The in-flow child is not moved by its absolute siblings.
  EXPECT_EQ(engine.layout_bounds(ids[3]).origin, (ui::Point{150, 100}));
}

TEST(LayoutEngine, ScrollingColumnKeepsItsHeightAndReportsItsContent) {
  // A 100 px frame: a fixed header and a scrolling body that takes the rest, holding 5 lines of text that keep
  // their height.
  LayoutEngine engine;
  std::vector<LayoutId> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(engine.request_measured_layout(Style{}, words({3})));
  Style body = flex_1();
  body.flex_direction = ui::FlexDirection::Column;
  body.overflow_y = ui::Overflow::Scroll;
  body.padding.bottom = ui::px(8);
  LayoutId ids[] = {engine.request_layout(sized(50, 20), {}), engine.request_layout(body, rows)};
  Style frame = sized(200, 100);
  frame.flex_direction = ui::FlexDirection::Column;
  engine.compute_layout(engine.request_layout(frame, ids), definite(800, 600));
  EXPECT_EQ(engine.layout_bounds(ids[1]), b(0, 20, 200, 80));
  // Five rows of 20 plus the bottom padding of 8 make 108, against a visible height of 80.
  EXPECT_EQ(engine.content_size(ids[1]), (ui::Size{200, 108}));
  // Bounds are given as if unscrolled: 20 for the header plus four rows of 20, which puts the last
  // row below the frame.
  EXPECT_EQ(engine.layout_bounds(rows[4]), b(0, 100, 200, 20));
}

}  // namespace

TEST(LayoutEngine, AWrappingRowInABoxOfItsOwnWidthKeepsItsItemsOnOneLine) {
  // The box takes the row's width from the row's items; the row then breaks its lines against that same width.
  // Sums in floating point differ in their last bit with the order they are added in, so at a zoom like 1.1 the
  // comparison must not see the row as wider than itself.
  for (float zoom : {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.7f, 1.9f, 2.0f}) {
    LayoutEngine engine;
    Style row;
    row.flex_wrap = ui::FlexWrap::Wrap;
    row.column_gap = ui::px(8 * zoom);
    // At zoom 1 the items need 220 + 28 + 54 + 28 = 330 plus three gaps of 8, so 354. With the
    // basis of 150 beside it that is 504 of 695, so the box has no reason to shrink and a line
    // break could come only from rounding.
    const LayoutId items[] = {
        engine.request_layout(sized(220 * zoom, 28 * zoom), {}), engine.request_layout(sized(28 * zoom, 28 * zoom), {}),
        engine.request_layout(sized(54 * zoom, 28 * zoom), {}), engine.request_layout(sized(28 * zoom, 28 * zoom), {})};
    const LayoutId wrapping = engine.request_layout(row, items);
    Style box;
    box.flex_direction = ui::FlexDirection::Column;
    box.flex_grow = 0;
    box.flex_shrink = 1;
    const LayoutId boxed = engine.request_layout(box, std::span(&wrapping, 1));
    Style words;
    words.flex_grow = 1;
    words.flex_shrink = 1;
    words.flex_basis = ui::px(150 * zoom);
    const LayoutId kids[] = {engine.request_layout(words, {}), boxed};
    const LayoutId root = engine.request_layout(sized(695 * zoom, 100 * zoom), kids);
    engine.compute_layout(root, definite(2000, 2000));
    for (LayoutId item : items) {
      // An item moved to a second line would have a y of at least one item height.
      EXPECT_EQ(engine.layout_bounds(item).origin.y, 0) << "zoom " << zoom;
    }
  }
}
