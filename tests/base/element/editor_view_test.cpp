// The document editor drawn through its own render: its scrollbar scrolls it, the pointer hovers its diagnostics
// and the text element's window listeners note touches and take long presses. One frame is kept as
// <temp>/editor_scrollbar.png for a look.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "base/input/dispatch/key_bindings.h"
#include "base/input/editing/clipboard.h"
#include "base/input/editor/display_map/text_wrapper.h"
#include "base/input/movement/movement_scroll.h"
#include "base/input/pointer/pointer_hover.h"
#include "base/input/render/render.h"
#include "base/widgets/global_state.h"
#include "tests/base/element/rendered_editor.h"
#include "tests/ui_qt/qt_app.h"
#include "ui/element/window_renderer.h"
#include "ui/qt/frame_image.h"
#include "ui/qt/qt_text_system.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/text/monospace_text_system.h"

namespace base::input::element {
namespace {

using state::Editor;
using EditorCx = ui::Context<Editor>;

// An editor of 100 numbered lines in a 400 × 200 window, the caret at the start.
struct RenderedEditor : test_support::RenderedEditor {
  explicit RenderedEditor(
      std::shared_ptr<ui::PlatformTextSystem> text_system = std::make_shared<ui::MonospaceTextSystem>(10))
      : test_support::RenderedEditor(numbered_lines(), 0, std::move(text_system)) {}
  explicit RenderedEditor(const std::string& text) : test_support::RenderedEditor(text, 0) {}
  static std::string numbered_lines() {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "Line " + std::to_string(i) + " of the long text\n";
    return text;
  }
  float offset_y() { return state().scroll_handle.offset().y; }
};

// The vertical bar's geometry from the metrics the text element published: track 16 px wide at the right edge,
// thumb inset 4 px, at least 48 px long.
struct VerticalBar {
  float x, length, travel, max_scroll;
  explicit VerticalBar(const ScrollbarMetrics& m) {
    const float viewport = m.area.size.height;
    x = m.area.origin.x + m.area.size.width - 8;
    length = std::min(std::max(viewport * viewport / m.content_size.height, 48.0f), viewport);
    travel = viewport - length;
    max_scroll = m.content_size.height - viewport;
  }
  float thumb_top(float offset_y) const { return -offset_y / max_scroll * travel; }
};

TEST(EditorView, ScrollbarTrackClickAndThumbDragScrollTheEditor) {
  RenderedEditor e;
  ASSERT_TRUE(e.state().scrollbar_metrics.has_value());
  const ScrollbarMetrics metrics = *e.state().scrollbar_metrics;
  EXPECT_EQ(metrics.area, e.state().input_bounds) << "no gutter: the bar covers the whole editor";
  const VerticalBar bar(metrics);
  ASSERT_GT(bar.max_scroll, 0);

  // The bar shows once the editor scrolls; then a click low on the track puts the thumb's centre there.
  e.event(ui::ScrollWheelEvent{{100, 100}, {ui::ScrollDelta::Unit::Pixels, {0, -10}}, {}, ui::TouchPhase::Moved});
  ASSERT_FLOAT_EQ(e.offset_y(), -10);
  const float low = bar.length / 2 + bar.travel * 0.75f;
  EXPECT_TRUE(e.event(ui::MouseDownEvent{ui::MouseButton::Left, {bar.x, low}, {}, 1}));
  e.event(ui::MouseUpEvent{ui::MouseButton::Left, {bar.x, low}, {}, 1});
  EXPECT_NEAR(e.offset_y(), -0.75f * bar.max_scroll, 0.5f);
  EXPECT_GT(e.state().last_layout->visible_rows.front(), 0u) << "the text element drew the scrolled lines";
  EXPECT_EQ(e.state().selections.active().head(), 0u) << "the track press did not reach the text";

  // Dragging the thumb to the top scrolls back to the first line.
  const float grab = bar.thumb_top(e.offset_y()) + 10;
  EXPECT_TRUE(e.event(ui::MouseDownEvent{ui::MouseButton::Left, {bar.x, grab}, {}, 1}));
  e.event(ui::MouseMoveEvent{{bar.x, grab - bar.travel * 0.5f}, ui::MouseButton::Left, {}});
  EXPECT_NEAR(e.offset_y(), -0.25f * bar.max_scroll, 0.5f);
  e.event(ui::MouseMoveEvent{{bar.x, -50}, ui::MouseButton::Left, {}});
  e.event(ui::MouseUpEvent{ui::MouseButton::Left, {bar.x, -50}, {}, 1});
  EXPECT_EQ(e.offset_y(), 0);
  EXPECT_EQ(e.state().last_layout->visible_rows.front(), 0u);
  EXPECT_FALSE(e.state().selecting) << "the drag selected no text";
}

// A text too long to measure whole: its rows far from the view are estimated, and the thumb dragged past the
// track's end shows the last row at the bottom, on rows measured there.
TEST(EditorView, TheThumbDraggedToTheEndOfALongTextShowsItsLastRow) {
  std::string text;
  for (int i = 1; text.size() < display_map::text_wrapper::ESTIMATED_EDIT_BYTES + 1000; ++i) {
    text += "Line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 90), 'w') + " of the text\n";
  }
  text += "the last line";
  RenderedEditor e(text);
  const auto& wrapper = e.state().display_map.wrapper();
  ASSERT_GT(wrapper.unmeasured_lines(), 0u);
  // The bar shows once the editor scrolls.
  e.event(ui::ScrollWheelEvent{{100, 100}, {ui::ScrollDelta::Unit::Pixels, {0, -10}}, {}, ui::TouchPhase::Moved});
  const VerticalBar bar(*e.state().scrollbar_metrics);
  const float grab = bar.thumb_top(e.offset_y()) + 10;
  EXPECT_TRUE(e.event(ui::MouseDownEvent{ui::MouseButton::Left, {bar.x, grab}, {}, 1}));
  e.event(ui::MouseMoveEvent{{bar.x, 5000}, ui::MouseButton::Left, {}});
  e.event(ui::MouseUpEvent{ui::MouseButton::Left, {bar.x, 5000}, {}, 1});
  EXPECT_GT(wrapper.unmeasured_lines(), 0u) << "the rows far from the end keep their estimates";
  const layout::LastLayout& last = *e.state().last_layout;
  ASSERT_FALSE(last.visible_rows.empty());
  EXPECT_EQ(last.visible_rows.back(), wrapper.line_count() - 1);
  const VerticalBar at_end(*e.state().scrollbar_metrics);
  EXPECT_FLOAT_EQ(e.offset_y(), -at_end.max_scroll) << "the view is at the content's end";
}

TEST(EditorView, HoverKeepsTheDiagnosticUnderThePointer) {
  RenderedEditor e;
  e.update([](Editor& s, EditorCx&) {
    s.mode.kind().emplace<mode::CodeEditor>();
    s.mode.code_editor()->line_numbers = false;
    s.mode.code_editor()->folding = false;
  });
  e.draw();
  const std::string text = e.state().text.to_string();
  const std::size_t second = text.find("Line 2 ");
  e.update([&](Editor& s, EditorCx&) {
    s.mode.code_editor()->diagnostics.reset(s.text);
    diagnostics::DiagnosticEntry entry;
    entry.diagnostic.message = SharedString("second line");
    entry.range = {second, second + 6};
    s.mode.code_editor()->diagnostics.insert({entry});
  });
  // Scrolled by one line, so the text bounds no longer cover the whole box: the hover still follows the box.
  e.update([](Editor& s, EditorCx& c) {
    state::update_scroll_offset(s, ui::Point{0, -s.last_layout->line_height}, c);
  });
  e.draw();
  const layout::LastLayout& last = *e.state().last_layout;
  const ui::Bounds box = e.state().input_bounds;
  const ui::Point on_second = *last.line_and_position_for_offset(second + 2).point;
  const ui::Point over{e.state().last_bounds->origin.x + on_second.x,
                       e.state().last_bounds->origin.y + on_second.y + last.line_height / 2};
  ASSERT_TRUE(box.contains(over));

  int notified = 0;
  ui::Subscription counting = e.cx.app().observe_entity(e.input.entity_id(), [&](ui::App&) { ++notified; });
  auto move = [&](ui::Point p) {
    e.update([&](Editor& s, EditorCx& c) {
      state::on_mouse_move(s, ui::MouseMoveEvent{p, std::nullopt, {}}, e.window, c);
    });
  };
  move(over);
  ASSERT_NE(e.state().hovered_diagnostic, nullptr);
  EXPECT_EQ(e.state().hovered_diagnostic->diagnostic.message.view(), "second line");
  const auto* held = e.state().hovered_diagnostic.get();
  move({over.x + 1, over.y});
  EXPECT_EQ(e.state().hovered_diagnostic.get(), held) << "the same diagnostic is kept";
  EXPECT_EQ(notified, 1) << "and not redrawn for";
  move({over.x, over.y + 3 * last.line_height});
  EXPECT_EQ(e.state().hovered_diagnostic, nullptr);
  EXPECT_EQ(notified, 2);
}

TEST(EditorView, WindowListenersNoteTouchesAndTakeLongPressesOverTheText) {
  RenderedEditor e;
  EXPECT_FALSE(global_state::GlobalState::touched_within_a_second(e.cx.app()));
  e.event(ui::TouchDragEvent{ui::GesturePhase::Began, {300, 300}, {300, 300}});
  EXPECT_TRUE(global_state::GlobalState::touched_within_a_second(e.cx.app())) << "a touch anywhere is noted";
  e.event(ui::TouchDragEvent{ui::GesturePhase::Ended, {300, 300}, {300, 300}});

  const ui::Bounds box = e.state().input_bounds;
  const ui::Point on_word{box.origin.x + 6 + 1, box.origin.y + 2};  // in "Line" of the first line
  EXPECT_TRUE(e.event(ui::LongPressEvent{on_word, on_word, ui::GesturePhase::Began}));
  EXPECT_EQ(e.window.gesture_owner(), std::optional(e.input.entity_id()));
  const cursor::Selection word = e.state().selections.active();
  EXPECT_EQ(word.start, 0u);
  EXPECT_EQ(word.end, 4u);
  EXPECT_TRUE(e.event(ui::LongPressEvent{on_word, on_word, ui::GesturePhase::Ended}));
  EXPECT_FALSE(e.state().selecting);
}

// A paste shows the caret's row in the frame right after it, with no further key: at the end of the text and in
// its middle, five lines or 5,000, or one paragraph wrapped into thousands of rows.
TEST(EditorView, PasteShowsTheCaretsRowInTheNextFrame) {
  struct Case {
    int lines;
    bool middle;
    bool one_paragraph = false;
  };
  for (const Case c : {Case{5, false}, Case{5, true}, Case{5000, false}, Case{5000, true}, Case{5000, false, true},
                       Case{5000, true, true}}) {
    RenderedEditor e;
    const std::size_t at = c.middle ? e.state().text.line_start(50) : e.state().text.len();
    e.update([&](Editor& s, EditorCx& cx) { s.set_selected_range({at, at}, cx); });
    e.draw();
    std::string pasted;
    for (int i = 0; i < c.lines; ++i) pasted += "Pasted line " + std::to_string(i) + (c.one_paragraph ? " " : "\n");
    e.update([&](Editor& s, EditorCx& cx) {
      state::insert_clipboard(s, ui::ClipboardItem::new_string(pasted), e.window, cx);
    });
    e.draw();

    const Editor& s = e.state();
    const std::size_t caret = s.selections.active().head();
    ASSERT_EQ(caret, at + pasted.size());
    const float h = s.last_layout->line_height;
    const auto row =
        static_cast<float>(s.display_map.wrapper().offset_to_display_point_with_affinity(caret, false).row);
    const float top = h * row + e.offset_y();
    EXPECT_GE(top, 0) << c.lines << (c.middle ? " in the middle" : " at the end");
    EXPECT_LE(top + h, s.input_bounds.size.height) << c.lines << (c.middle ? " in the middle" : " at the end");
    EXPECT_TRUE(std::ranges::binary_search(s.last_layout->visible_rows, s.text.offset_to_point(caret).row));
  }
}

// While a drag rests past the bottom edge, the view moves by the auto-scroll's step alone: the frames in between do
// not also follow the caret.
TEST(EditorView, DragPastTheBottomEdgeScrollsOneStepPerTick) {
  using namespace std::chrono_literals;
  RenderedEditor e;
  e.event(ui::MouseDownEvent{ui::MouseButton::Left, {20, 10}, {}, 1});
  const ui::Bounds input = e.state().input_bounds;
  const float below = input.origin.y + input.size.height + 15;  // 31 px past the zone's inner line
  e.event(ui::MouseMoveEvent{{20, below}, ui::MouseButton::Left, {}});
  EXPECT_EQ(e.offset_y(), 0) << "the first step comes one tick later";
  const float step = -(12 + 52 * 31 / 96.0f);
  for (int tick = 1; tick <= 3; ++tick) {
    e.cx.advance_clock(16ms);
    e.draw();
    EXPECT_FLOAT_EQ(e.offset_y(), static_cast<float>(tick) * step) << "tick " << tick;
  }
  e.event(ui::MouseUpEvent{ui::MouseButton::Left, {20, below}, {}, 1});
}

TEST(EditorView, LongTextShowsItsScrollbar) {
  ensure_qt_app();
  auto text_system = std::make_shared<ui::QtTextSystem>();
  RenderedEditor e(text_system);
  e.event(ui::ScrollWheelEvent{{100, 100}, {ui::ScrollDelta::Unit::Pixels, {0, -400}}, {}, ui::TouchPhase::Moved});
  const VerticalBar bar(*e.state().scrollbar_metrics);
  const QImage image = ui::render_frame(e.renderer.scene(), e.window, *text_system, ui::rgb(0xFFFFFF));
  image.save(QString::fromStdString(::testing::TempDir() + "editor_scrollbar.png"));

  // The thumb: the text colour at 35 % over white, a grey, where the offset puts it; above it nothing.
  const int x = static_cast<int>(bar.x) + 2;
  const float top = bar.thumb_top(e.offset_y());
  const QColor thumb = image.pixelColor(x, static_cast<int>(top + bar.length / 2));
  EXPECT_LT(thumb.red(), 200);
  EXPECT_EQ(thumb.red(), thumb.blue());
  EXPECT_EQ(image.pixelColor(x, static_cast<int>(top) - 4), QColor(255, 255, 255));
}

}  // namespace
}  // namespace base::input::element
