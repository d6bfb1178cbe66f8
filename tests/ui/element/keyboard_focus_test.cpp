#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/element/element_fixture.h"

namespace ui {
namespace {

using namespace element_test;

// A focusable button 20 high that counts its clicks.
Div button(ElementId id, std::shared_ptr<std::vector<std::string>> pressed) {
  std::string name = id.name + (id.index ? std::to_string(*id.index) : "");
  return div()
      .id(std::move(id))
      .h(px(20))
      .focusable()
      .focus_ring(RED)
      .on_click([pressed, name](const ClickEvent&, Window&, App&) { pressed->push_back(name); });
}

// The element the focus ring is drawn around, by its own id ("f1", "row2"); empty when no ring is drawn.
std::string ringed(const Fixture& f) {
  for (const auto& entry : f.renderer.scene().entries()) {
    const auto* shadow = std::get_if<Shadow>(&entry.primitive);
    if (!shadow || shadow->shadow.color != RED) continue;
    for (const auto& [path, bounds] : f.renderer.element_bounds()) {
      if (bounds == shadow->bounds)
        return path.back().name + (path.back().index ? std::to_string(*path.back().index) : "");
    }
  }
  return "";
}

struct Keys {
  Fixture& f;
  std::string operator()(std::string_view keys) {
    f.cx.simulate_keystrokes(f.window, keys);
    f.renderer.draw_if_needed();
    return ringed(f);
  }
};

TEST(KeyboardFocus, TabCyclesThroughTheFrontmostGroupInReadingOrderAndShiftTabGoesBack) {
  auto pressed = std::make_shared<std::vector<std::string>>();
  // Far above the ids the app hands out in these tests.
  const FocusHandle back_focus(FocusId{1000});
  Fixture f([&] {
    // The back group comes first in the tree; the front one, drawn later, lies above it.
    return AnyElement(div()
                          .id("root")
                          .size_full()
                          .flex_row()
                          .child(div()
                                     .id("back")
                                     .track_focus(back_focus)
                                     .tab_group()
                                     .flex_col()
                                     .child(button(ElementId("b", 0), pressed))
                                     .child(button(ElementId("b", 1), pressed)))
                          .child(div()
                                     .id("front")
                                     .tab_group()
                                     .flex_col()
                                     .child(button(ElementId("f", 0), pressed))
                                     .child(div().id("label").child(text("x")))
                                     .child(button(ElementId("f", 1), pressed))
                                     .child(button(ElementId("f", 2), pressed))));
  });
  Keys keys{f};
  EXPECT_EQ(ringed(f), "");
  // From outside every group Tab enters the one drawn last.
  EXPECT_EQ(keys("tab"), "f0");
  EXPECT_EQ(keys("tab"), "f1");
  EXPECT_EQ(keys("tab"), "f2");
  EXPECT_EQ(keys("tab"), "f0");
  EXPECT_EQ(keys("shift-tab"), "f2");
  EXPECT_EQ(keys("shift-tab"), "f1");
  // Inside a group, Tab stays in it.
  f.cx.app().update([&](App&) { back_focus.focus(f.window); });
  f.renderer.draw();
  EXPECT_EQ(keys("tab"), "b0");
  EXPECT_EQ(keys("tab"), "b1");
  EXPECT_EQ(keys("tab"), "b0");
  EXPECT_TRUE(pressed->empty());
}

TEST(KeyboardFocus, EnterAndSpacePressTheFocusedButtonOnly) {
  auto pressed = std::make_shared<std::vector<std::string>>();
  Fixture f([&] {
    return AnyElement(div()
                          .id("root")
                          .size_full()
                          .tab_group()
                          .flex_col()
                          .child(button(ElementId("a"), pressed))
                          .child(button(ElementId("b"), pressed)));
  });
  Keys keys{f};
  keys("enter space");
  EXPECT_TRUE(pressed->empty()) << "nothing holds the focus yet";
  EXPECT_EQ(keys("tab"), "a");
  keys("enter");
  EXPECT_EQ(keys("tab"), "b");
  keys("space ctrl-enter shift-space");
  EXPECT_EQ(*pressed, (std::vector<std::string>{"a", "b"}));
}

TEST(KeyboardFocus, ArrowKeysMoveAmongTheRowsOfAListAndNotIntoTheButtonsInsideThem) {
  auto pressed = std::make_shared<std::vector<std::string>>();
  Fixture f([&] {
    auto list = div().id("list").arrow_keys().flex_col();
    for (int i = 0; i < 3; ++i) {
      // Wider than the button inside, so that each has bounds of its own.
      std::move(list).child(button(ElementId("row", i), pressed)
                                .w(px(100))
                                .flex_row()
                                .child(button(ElementId("inner", i), pressed).w(px(10))));
    }
    return AnyElement(div().id("root").size_full().tab_group().child(std::move(list)));
  });
  Keys keys{f};
  EXPECT_EQ(keys("down"), "") << "arrows move only from inside the list";
  EXPECT_EQ(keys("tab"), "row0");
  EXPECT_EQ(keys("down"), "row1");
  EXPECT_EQ(keys("down"), "row2");
  EXPECT_EQ(keys("down"), "row2") << "the last row keeps the focus";
  EXPECT_EQ(keys("up"), "row1");
  // Tab reaches the button inside a row; an arrow from there goes on from its row.
  EXPECT_EQ(keys("tab"), "inner1");
  EXPECT_EQ(keys("down"), "row2");
  EXPECT_EQ(keys("up up up"), "row0");
}

TEST(KeyboardFocus, AnArrowMoveScrollsTheFocusedRowIntoView) {
  auto pressed = std::make_shared<std::vector<std::string>>();
  ScrollHandle scroll;
  Fixture f([&] {
    auto list = div().id("list").h(px(50)).overflow_y_scroll(scroll).arrow_keys().flex_col();
    for (int i = 0; i < 8; ++i) std::move(list).child(button(ElementId("row", i), pressed).flex_none());
    return AnyElement(div().id("root").size_full().tab_group().child(std::move(list)));
  });
  Keys keys{f};
  keys("tab");
  for (int i = 1; i < 8; ++i) {
    EXPECT_EQ(keys("down"), "row" + std::to_string(i));
    f.renderer.draw();  // the frame the scroll asked for
    const Bounds list = *f.renderer.bounds_of({"root", "list"});
    const Bounds row = *f.renderer.bounds_of({"root", "list", ElementId("row", i)});
    EXPECT_GE(row.origin.y, list.origin.y) << i;
    EXPECT_LE(row.origin.y + row.size.height, list.origin.y + list.size.height) << i;
  }
  EXPECT_EQ(scroll.offset().y, -110);  // 8 rows of 20 in 50
  for (int i = 0; i < 7; ++i) keys("up");
  f.renderer.draw();
  EXPECT_EQ(scroll.offset().y, 0);
}

// Whether the last frame drew the element at `path` whole inside the one at `box`.
bool shows_inside(const Fixture& f, const GlobalElementId& path, const GlobalElementId& box) {
  const Bounds inner = *f.renderer.bounds_of(path), outer = *f.renderer.bounds_of(box);
  return inner.origin.y >= outer.origin.y && inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

// A list that scrolls inside a body that scrolls too, below the body's edge: Tab to each row brings it into the
// list's view, with its focus ring, and the list's part that holds it into the body's.
TEST(KeyboardFocus, TabIntoAScrollingListInsideAScrollingBodyBringsTheRowIntoViewOfBoth) {
  auto pressed = std::make_shared<std::vector<std::string>>();
  ScrollHandle body_scroll, list_scroll;
  Fixture f([&] {
    auto list = div().id("list").h(px(50)).flex_none().overflow_y_scroll(list_scroll).flex_col();
    for (int i = 0; i < 8; ++i) std::move(list).child(button(ElementId("row", i), pressed).flex_none());
    return AnyElement(div().id("root").size_full().tab_group().child(div()
                                                                         .id("body")
                                                                         .h(px(60))
                                                                         .overflow_y_scroll(body_scroll)
                                                                         .flex_col()
                                                                         .child(div().h(px(100)).flex_none())
                                                                         .child(std::move(list))));
  });
  Keys keys{f};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(keys("tab"), "row" + std::to_string(i));
    f.renderer.draw();  // the frame the scroll asked for
    const GlobalElementId row{"root", "body", "list", ElementId("row", i)};
    EXPECT_TRUE(shows_inside(f, row, {"root", "body", "list"})) << i;
    EXPECT_TRUE(shows_inside(f, row, {"root", "body"})) << i;
    // With its focus ring (2 px round it), where the list reaches on past it.
    if (i < 7) {
      EXPECT_LE(bottom(*f.renderer.bounds_of(row)) + 2, bottom(*f.renderer.bounds_of({"root", "body", "list"}))) << i;
    }
  }
}

// A box asked to be revealed comes into view whole, though the focused control inside it asks only for itself.
TEST(KeyboardFocus, ABoxAskedToBeRevealedComesIntoViewWholeRoundItsFocusedControl) {
  auto pressed = std::make_shared<std::vector<std::string>>();
  ScrollHandle scroll;
  // Asked in the frame the keyboard moves the focus in, as a field's owner does.
  bool revealing = false;
  Fixture f([&] {
    return AnyElement(div().id("root").size_full().tab_group().child(
        div()
            .id("body")
            .h(px(50))
            .overflow_y_scroll(scroll)
            .flex_col()
            .child(div().h(px(100)).flex_none())
            .child(div().id("box").h(px(40)).flex_none().reveal(revealing).child(button("field", pressed)))));
  });
  Keys keys{f};
  revealing = true;
  EXPECT_EQ(keys("tab"), "field");
  revealing = false;
  f.renderer.draw();  // the frame the scroll asked for
  EXPECT_TRUE(shows_inside(f, {"root", "body", "box"}, {"root", "body"}));
}

TEST(KeyboardFocus, AKeystrokeAfterTheFocusedElementWentAwayReachesTheNearestDrawnAncestor) {
  auto pressed = std::make_shared<std::vector<std::string>>();
  bool listed = true;
  int panel_keys = 0;
  const FocusHandle panel(FocusId{1000});
  Fixture f([&] {
    // Without the panel's focus, keys would reach only the root.
    return AnyElement(div().id("root").size_full().child(
        div()
            .id("panel")
            .size_full()
            .track_focus(panel)
            .tab_group()
            .on_key_down([&](const KeyDownEvent&, DispatchPhase phase, Window&, App&) {
              if (phase == DispatchPhase::Bubble) ++panel_keys;
            })
            .when(listed, [&](Div&& d) -> Div&& { return std::move(d).child(button(ElementId("row"), pressed)); })));
  });
  Keys keys{f};
  EXPECT_EQ(keys("tab"), "row");
  listed = false;
  f.cx.app().update([&](App& app) { f.root.update(app, [](TestView&, Context<TestView>& c) { c.notify(); }); });
  f.renderer.draw();
  const int before = panel_keys;
  keys("x");
  EXPECT_TRUE(panel.is_focused(f.window));
  EXPECT_EQ(panel_keys, before + 1);
}

}  // namespace
}  // namespace ui
