/*
 * Runs whole element trees through layout, painting, hit testing and event dispatch, and checks
 * them from outside: bounds looked up by id path, entries of the painted scene, and values that
 * handlers store in the test's locals. Those locals are captured by reference, so they are
 * declared before the fixture that uses them. Events meet the tree of the last drawn frame, which
 * is why a test that changes its tree draws again before it sends more input. Expected positions
 * follow from the 200 × 100 window and glyphs 10 px wide.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/element/element_fixture.h"
#include "tests/ui/test_actions.h"

namespace ui {
namespace {

using namespace element_test;

// A 50 × 20 button, red, blue while the pointer is over it.
Div hover_button() {
  // Hovering changes the background alone, so the bounds stay put and a test can tell the state by
  // the colour.
  return div().id("button").w(px(50)).h(px(20)).bg(RED).hover(
      [](StyleRefinement& s) { s.background = Background(BLUE); });
}

TEST(Element, LaysOutTheTreeAndPaintsInTreeOrder) {
  Fixture f([] {
    return AnyElement(div()
                          .id("root")
                          .flex_row()
                          .size_full()
                          .p(px(10))
                          .gap(px(5))
                          .bg(RED)
                          .child(div().id(ElementId("cell", 0)).w(px(30)).h(px(20)).bg(BLUE))
                          .child(div().id(ElementId("cell", 1)).flex_1().h(px(20)).opacity(0.5f))
                          .child(div().id("label").child(text("abc"))));
  });
  EXPECT_EQ(f.renderer.bounds_of({"root"}), (Bounds{{0, 0}, {200, 100}}));
  EXPECT_EQ(f.renderer.bounds_of({"root", ElementId("cell", 0)}), (Bounds{{10, 10}, {30, 20}}));
  // 200 − 2·10 padding − 30 − 30 (the label's three 10-px glyphs) − 2·5 gaps = 110.
  EXPECT_EQ(f.renderer.bounds_of({"root", ElementId("cell", 1)}), (Bounds{{45, 10}, {110, 20}}));
  // The label starts at 45 + 110 + 5 = 160. It sets no height, so the row stretches it to the
  // inner 100 − 2·10 = 80.
  EXPECT_EQ(f.renderer.bounds_of({"root", "label"}), (Bounds{{160, 10}, {30, 80}}));
  auto quads = f.quads();
  // Four boxes but two fills: the second cell and the label set no background and so add no quad.
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].background, Background(RED));
  EXPECT_EQ(quads[1].background, Background(BLUE));
  bool has_glyphs = false;
  for (const auto& entry : f.renderer.scene().entries())
    has_glyphs |= std::holds_alternative<GlyphRun>(entry.primitive);
  EXPECT_TRUE(has_glyphs);
}

TEST(Element, HoverStyleFollowsThePointerAndClicksCountOnlyOnTheElement) {
  std::vector<int> clicks;
  int outer_downs = 0;
  Fixture f([&] {
    return AnyElement(
        div()
            .id("outer")
            .size_full()
            .on_mouse_down(MouseButton::Left, [&](auto&, Window&, App&) { ++outer_downs; })
            .child(hover_button()
                       .on_mouse_down(MouseButton::Left, [](auto&, Window&, App& a) { a.stop_propagation(); })
                       .on_click([&](const ClickEvent& e, Window&, App&) { clicks.push_back(e.click_count()); })));
  });
  f.event(move_to({150, 80}));
  // The outer box has no background, so the button's fill is the first quad.
  EXPECT_EQ(f.quads()[0].background, Background(RED));
  f.event(move_to({10, 10}));
  EXPECT_EQ(f.quads()[0].background, Background(BLUE));

  // The last field of a press or release is its click count, which the click event passes on: 1
  // for the first pair, 2 for the second. The first release is 2 px away from its press but still
  // on the button, so it counts.
  f.event(MouseDownEvent{MouseButton::Left, {10, 10}, {}, 1});
  f.event(MouseUpEvent{MouseButton::Left, {12, 10}, {}, 1});
  f.event(MouseDownEvent{MouseButton::Left, {12, 10}, {}, 2});
  f.event(MouseUpEvent{MouseButton::Left, {12, 10}, {}, 2});
  // Pressed on the button, released outside it: no click.
  f.event(MouseDownEvent{MouseButton::Left, {12, 10}, {}, 1});
  f.event(MouseUpEvent{MouseButton::Left, {100, 50}, {}, 1});
  EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
  EXPECT_EQ(outer_downs, 0);  // the button stopped every press
  // Nothing under this point stops the press, so it reaches the outer box. This shows that the
  // zero above came from stop_propagation and not from a listener that never fires.
  f.event(MouseDownEvent{MouseButton::Left, {100, 50}, {}, 1});
  EXPECT_EQ(outer_downs, 1);

  f.event(move_to({100, 50}));
  EXPECT_EQ(f.quads()[0].background, Background(RED));
}

TEST(Element, HitboxesYieldToOverlaysAboveThemAndToTheBoxesThatClipThem) {
  int under = 0, spilled = 0;
  Fixture f([&] {
    return AnyElement(div()
                          .size_full()
                          .child(div().id("under").w(px(100)).h(px(100)).on_mouse_down(
                              MouseButton::Left, [&](auto&, Window&, App&) { ++under; }))
                          .child(div().id("overlay").absolute().inset(Edges<Length>::all(px(0))).w(px(100)).h(px(100)))
                          .child(div()
                                     .absolute()
                                     .inset({px(0), px(0), px(0), px(150)})
                                     .w(px(20))
                                     .h(px(20))
                                     .overflow_hidden()
                                     .child(div().id("spill").flex_none().w(px(40)).h(px(20)).on_mouse_down(
                                         MouseButton::Left, [&](auto&, Window&, App&) { ++spilled; }))));
  });
  // The first point lies in both "under" and the overlay, which takes the press though it has no
  // listener. The second lies in "spill" (x 150 to 190) but beyond its parent's clip at 170. The
  // third lies within both the child and the clip.
  for (Point p : {Point{10, 10}, Point{180, 10}, Point{160, 10}}) f.event(MouseDownEvent{MouseButton::Left, p, {}, 1});
  EXPECT_EQ(under, 0);    // the overlay lies on top
  EXPECT_EQ(spilled, 1);  // only inside the clipping box
}

TEST(Element, DragReportsMovesWhileThePressThatBeganOnTheElementIsHeld) {
  std::vector<Point> moves;
  Fixture f([&] {
    return AnyElement(div().id("handle").w(px(20)).h(px(20)).on_drag(
        [&](const DragMoveEvent& e, Window&, App&) { moves.push_back(e.event.position); }));
  });
  f.event(move_to({50, 50}, MouseButton::Left));  // not pressed on the handle
  f.event(MouseDownEvent{MouseButton::Left, {5, 5}, {}, 1});
  // Far outside the 20-px handle, yet reported, because the press began on it.
  f.event(move_to({80, 40}, MouseButton::Left));
  f.event(MouseUpEvent{MouseButton::Left, {80, 40}, {}, 1});
  // The event still claims a held button, but the release has ended the drag, so the move is not
  // recorded.
  f.event(move_to({90, 40}, MouseButton::Left));
  EXPECT_EQ(moves, (std::vector<Point>{{80, 40}}));
}

TEST(Element, WheelScrollsTheBoxUnderThePointerOnlyWithinItsContent) {
  // Kept outside the builder, so the offsets outlast each rebuilt tree and can be read here after
  // an event.
  ScrollHandle inner, outer;
  Fixture f([&] {
    std::vector<AnyElement> rows;
    for (int i = 0; i < 10; ++i) rows.emplace_back(div().id(ElementId("row", i)).flex_none().h(px(20)));
    return AnyElement(
        div()
            .id("outer")
            .size_full()
            .flex_col()
            .overflow_y_scroll(outer)
            .child(div().id("list").flex_col().flex_none().h(px(50)).overflow_y_scroll(inner).children(std::move(rows)))
            .child(div().flex_none().h(px(300))));
  });
  f.event(wheel({10, 10}, ScrollDelta::Unit::Pixels, -30));
  EXPECT_EQ(inner.offset().y, -30);
  // The outer box has room to scroll as well (50 + 300 of content in 100), so a zero here means
  // the wheel was not passed on to it.
  EXPECT_EQ(outer.offset().y, 0);  // the inner box kept the wheel
  EXPECT_EQ(f.renderer.bounds_of({"outer", "list", ElementId("row", 2)})->origin.y, 40 - 30);
  // The list can move by 200 − 50 = 150 at most, so the offset stops at −150 and does not add all
  // ten lines to the −30 already scrolled.
  f.event(wheel({10, 10}, ScrollDelta::Unit::Lines, -10));
  EXPECT_EQ(inner.offset().y, -150);  // 200 of content in a 50-px box
}

TEST(Element, ElementStateLivesByIdAcrossFramesAndStartsAfreshUnderANewId) {
  std::string id = "a";
  int hover_changes = 0;
  Fixture f([&] {
    return AnyElement(
        div().id(ElementId(id)).w(px(50)).h(px(50)).on_hover([&](bool, Window&, App&) { ++hover_changes; }));
  });
  f.event(move_to({10, 10}));
  // An extra frame between the two moves: if hover state were lost on a rebuild, the second move
  // would report the hover again.
  f.renderer.draw();
  f.event(move_to({20, 20}));  // still hovered: the state from earlier frames remembers it
  EXPECT_EQ(hover_changes, 1);
  id = "b";
  // The pointer has not moved, but the tree now holds "b" in place of "a".
  f.renderer.draw();
  f.renderer.draw();
  f.event(move_to({25, 25}));  // a new id knows nothing of the hover
  EXPECT_EQ(hover_changes, 2);
  // State is held for "b" alone; what was kept under "a" went away once that id was no longer
  // drawn.
  EXPECT_EQ(f.renderer.element_states(), 1u);
}

TEST(Element, ClickableTextReportsTheRangeUnderBothPressAndRelease) {
  std::vector<std::size_t> clicked;
  Fixture f([&] {
    return AnyElement(div().child(ClickableText("links", text("see one or two"), {{4, 7}, {11, 14}},
                                                [&](std::size_t i, Window&, App&) { clicked.push_back(i); })));
  });
  // At 10 px a glyph, bytes 4 to 7 cover x 40 to 70 ("one") and bytes 11 to 14 cover x 110 to 140
  // ("two"). The end of a range is exclusive. The callback gets the index of the range, not a byte
  // position.
  auto click = [&](Pixels down_x, Pixels up_x) {
    f.event(MouseDownEvent{MouseButton::Left, {down_x, 5}, {}, 1});
    f.event(MouseUpEvent{MouseButton::Left, {up_x, 5}, {}, 1});
  };
  click(45, 55);    // both in "one"
  click(115, 125);  // both in "two"
  click(45, 115);   // press in one, release in the other
  click(5, 5);      // outside every range
  EXPECT_EQ(clicked, (std::vector<std::size_t>{0, 1}));
}

TEST(Element, ALongTextInAScrolledBoxLaysOutOnlyTheRowsInSight) {
  // 50 words of four columns, five to a 200-px row: ten rows of 20 px in a box that shows three of them.
  std::string words;
  // The padding zero makes each word three letters and a space, so word n starts at byte 4n and
  // "w15" at byte 60.
  for (int i = 0; i < 50; ++i) words += (i < 10 ? "w0" : "w") + std::to_string(i) + " ";
  ScrollHandle scroll;
  std::vector<std::size_t> clicked;
  Fixture f([&] {
    return AnyElement(div()
                          .id("box")
                          .w(px(200))
                          .h(px(60))
                          .flex_col()
                          .overflow_y_scroll(scroll)
                          .text([](TextStyleRefinement& t) { t.font_size = px(16), t.line_height = px(20); })
                          .child(ClickableText("words", text(words), {{60, 63}},
                                               [&](std::size_t i, Window&, App&) { clicked.push_back(i); })));
  });
  // Two rows of 20 px are scrolled off the top, which leaves rows 2 to 4 in the 60-px box.
  scroll.set_offset({0, -40});
  f.renderer.draw();
  std::vector<std::pair<std::uint32_t, Pixels>> rows;  // each painted row's first glyph and its baseline
  for (const auto& entry : f.renderer.scene().entries()) {
    // Each row in sight is painted as one glyph run, so counting runs counts the rows laid out for
    // painting.
    if (const auto* run = std::get_if<GlyphRun>(&entry.primitive))
      rows.emplace_back(run->glyphs.front(), run->positions.front().y);
  }
  ASSERT_EQ(rows.size(), 3u);     // rows 2, 3 and 4: "w10 …", "w15 …", "w20 …"
  EXPECT_LT(rows[0].second, 20);  // row 2 begins at the box's top
  EXPECT_GT(rows[1].second, rows[0].second);
  // The word at bytes 60..63 ("w15") sits at the start of row 3, drawn 20 px below the top of the box.
  f.event(MouseDownEvent{MouseButton::Left, {5, 25}, {}, 1});
  f.event(MouseUpEvent{MouseButton::Left, {5, 25}, {}, 1});
  // With the scroll, y 25 on screen is y 65 in the text, which falls in row 3 (60 to 80). Each row
  // holds 20 bytes, so that row starts at byte 60, inside the only range, index 0.
  EXPECT_EQ(clicked, std::vector<std::size_t>{0});
}

TEST(Element, NotifyOfTheRootViewAsksForAFrameThatRebuildsTheTree) {
  Fixture f([] { return AnyElement(div()); });
  // The fixture has already drawn the first frame, and nothing has asked for another since.
  EXPECT_FALSE(f.renderer.draw_if_needed());
  f.root.update(f.cx.app(), [](TestView&, Context<TestView>& cx) { cx.notify(); });
  EXPECT_TRUE(f.renderer.draw_if_needed());
  // One render from the fixture's first draw and one from the notify; the refused draw rendered
  // nothing.
  EXPECT_EQ(f.root.read(f.cx.app()).renders, 2);
}

TEST(Element, KeysReachTheActionListenersOnTheFocusPathOfTheDrawnTree) {
  std::vector<std::string> handled;
  // Empty during the first frame, because the handle comes from the fixture's own app, which
  // exists only once the fixture is built.
  std::optional<FocusHandle> focus;
  Fixture f([&] {
    Div input = focus ? div().track_focus(*focus) : div();
    // These calls change input in place and their result is dropped, so it is still whole when it
    // is moved into the root below.
    std::move(input).key_context("Input").on_action<ui_test::Backspace>(
        [&](auto&, Window&, App&) { handled.push_back("input"); });
    return AnyElement(div()
                          .key_context("Editing")
                          .on_action<ui_test::MoveUp>([&](auto&, Window&, App&) { handled.push_back("root"); })
                          .child(std::move(input)));
  });
  focus = f.cx.app().new_focus_handle();
  // Backspace is bound only within the "Input" context, while up has no context and is handled by
  // the root, further along the focus path.
  f.cx.app().bind_keys({KeyBinding("backspace", ui_test::Backspace{}, "Input"), KeyBinding("up", ui_test::MoveUp{})});
  // The handle has to be tracked in a drawn frame before the keys are sent, since dispatch follows
  // the drawn tree.
  f.renderer.draw();
  f.window.focus(*focus);
  f.cx.simulate_keystrokes(f.window, "backspace up");
  EXPECT_EQ(handled, (std::vector<std::string>{"input", "root"}));
}

TEST(Element, GroupHoverAndClippingFollowTheBoxesThatSetThem) {
  Fixture f([] {
    return AnyElement(div().id("footer").group("footer").w(px(100)).h(px(40)).overflow_hidden().rounded(px(4)).child(
        div().w(px(300)).h(px(10)).flex_none().bg(RED).opacity(0).group_hover(
            "footer", [](StyleRefinement& s) { s.opacity = 1.0f; })));
  });
  // Looks the entry up anew on each call, so every check sees the latest frame. A box with opacity
  // 0 still has its entry in the scene, which is what makes index 0 valid before the hover.
  auto painted = [&] { return f.renderer.scene().entries().at(0); };
  f.event(move_to({150, 80}));
  EXPECT_EQ(painted().opacity, 0);
  ASSERT_TRUE(painted().mask);
  // The mask is the footer's own 100 × 40 box, not the 300-px child it cuts off; the footer's
  // rounding goes with it.
  EXPECT_EQ(painted().mask->bounds, (Bounds{{0, 0}, {100, 40}}));
  EXPECT_EQ(painted().mask->corner_radii, Corners<Pixels>::all(4));
  f.event(move_to({50, 30}));  // over the group, not over the child
  EXPECT_EQ(painted().opacity, 1);
}

TEST(Element, LeavingTheWindowEndsEveryHoverUntilThePointerComesBack) {
  std::vector<bool> hovers;
  Fixture f([&] {
    return AnyElement(
        div()
            .id("footer")
            .group("footer")
            .size_full()
            .child(hover_button().on_hover([&](bool hovered, Window&, App&) { hovers.push_back(hovered); }))
            .child(div().w(px(50)).h(px(20)).bg(RED).opacity(0).group_hover(
                "footer", [](StyleRefinement& s) { s.opacity = 1.0f; })));
  });
  // The button's fill and the group member's opacity, as the last frame painted them.
  auto painted = [&](Hsla fill, float opacity) {
    // The footer paints nothing itself, so entry 0 is the button and entry 1 the group member.
    const auto& entries = f.renderer.scene().entries();
    EXPECT_EQ(std::get<Quad>(entries.at(0).primitive).background, Background(fill));
    EXPECT_EQ(entries.at(1).opacity, opacity);
  };
  f.event(move_to({10, 10}));
  painted(BLUE, 1);

  // Sent through cx, because f.event would draw at once and use up the frame request checked next.
  f.cx.simulate_event(f.window, MouseExitEvent{});
  EXPECT_TRUE(f.window.needs_frame());
  f.renderer.draw_if_needed();
  painted(RED, 0);
  EXPECT_EQ(hovers, (std::vector<bool>{true, false}));

  f.event(move_to({12, 10}));
  painted(BLUE, 1);
  EXPECT_EQ(hovers, (std::vector<bool>{true, false, true}));
}

TEST(Element, ManualLayoutMeasuresAChildInTheSpaceItIsGiven) {
  std::vector<Size> sizes;
  // A leaf to its parent's layout: it asks for a default style without children and lays out the
  // text as a separate root during prepaint. Paint relies on prepaint having made and placed that
  // child.
  struct Measuring : Element {
    // Points at the test's vector, which must outlive the fixture that draws this element.
    std::vector<Size>* sizes;
    std::optional<AnyElement> child;
    LayoutId request_layout(Frame& frame) override { return frame.layout_engine().request_layout(Style{}, {}); }
    void prepaint(Bounds bounds, Frame& frame) override {
      child.emplace(text("one two"));
      // The narrowest width without splitting a word: "one" and "two" on two lines, so 3 · 10 wide
      // and 2 · 20 high.
      sizes->push_back(child->layout_as_root({AvailableSpace::min_content(), AvailableSpace::max_content()}, frame));
      // No limit on the width: all seven glyphs on one line, 70 × 20.
      sizes->push_back(child->layout_as_root({AvailableSpace::max_content(), AvailableSpace::max_content()}, frame));
      // Five glyphs fit in 50 px, so the text breaks at the space. The size is that of the longest
      // line, 30, not the 50 on offer. This last layout is the one placed below.
      sizes->push_back(child->layout_as_root({AvailableSpace::definite(50), AvailableSpace::max_content()}, frame));
      child->prepaint_at({bounds.origin.x + 7, bounds.origin.y + 3}, frame);
    }
    void paint(Bounds, Frame& frame) override { child->paint(frame); }
  };
  Fixture f([&] {
    auto m = std::make_unique<Measuring>();
    m->sizes = &sizes;
    return AnyElement(std::unique_ptr<Element>(std::move(m)));
  });
  // 10-px glyphs, 20-px lines (the default 125 % of a 16-px font).
  EXPECT_EQ(sizes, (std::vector<Size>{{30, 40}, {70, 20}, {30, 40}}));
  const auto& first = std::get<GlyphRun>(f.renderer.scene().entries().at(0).primitive);
  // The element sits at the window's origin, so the glyph's x is just the offset given to
  // prepaint_at.
  EXPECT_EQ(first.positions.at(0).x, 7);
}

TEST(Element, TextInheritsTheStyleOfItsContainersAndCutsWithAnEllipsis) {
  Fixture f([] {
    return AnyElement(div()
                          .text([](TextStyleRefinement& t) { t.color = BLUE; })
                          .child(div()
                                     .w(px(50))
                                     .text([](TextStyleRefinement& t) {
                                       // Both settings are needed for the cut: without Nowrap the
                                       // text could wrap in the 50-px box instead.
                                       t.white_space = WhiteSpace::Nowrap;
                                       t.text_overflow = TextOverflow::Ellipsis;
                                     })
                                     .child(text("abcdefghij"))));
  });
  const auto& run = std::get<GlyphRun>(f.renderer.scene().entries().at(0).primitive);
  // The colour is set on the outermost box; the inner refinement sets other fields and leaves it
  // as inherited.
  EXPECT_EQ(run.color, BLUE);
  EXPECT_EQ(run.glyphs.size(), 5u);  // four letters and the ellipsis in 50 px
}

}  // namespace
}  // namespace ui
