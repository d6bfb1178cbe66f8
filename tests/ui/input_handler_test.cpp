/*
 * Checks that text input from an input method, from keystrokes and from paste reaches the entity
 * behind the focused element. The test registers a handler for a focus handle while building a
 * frame, presents the frame, and then edits through the handler the window returns, which forwards
 * each call to the field. The field keeps its text, selection and marked range as byte offsets,
 * and counts committed edits so that the test can tell which calls arrived.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/test_platform/test_app_context.h"

namespace {

// A one-line ASCII field (UTF-16 offsets equal byte offsets) implementing the client operations.
struct Field {
  std::string text;
  std::optional<ui::Utf16Range> marked;
  ui::Utf16Range selection;
  int notifications = 0;

  // Accepts reversed and overlong ranges by ordering the ends and clamping them to the text, and
  // reports the range really used in `adjusted`. For {9, 2} on a text of 5 bytes that is {2, 5}.
  std::optional<std::string> text_for_range(ui::Utf16Range r, std::optional<ui::Utf16Range>& adjusted, ui::Window&,
                                            ui::Context<Field>&) {
    const std::size_t start = std::min({r.start, r.end, text.size()});
    const std::size_t end = std::min(std::max(r.start, r.end), text.size());
    adjusted = ui::Utf16Range{start, end};
    return text.substr(start, end - start);
  }
  std::optional<ui::Utf16Selection> selected_text_range(bool, ui::Window&, ui::Context<Field>&) {
    return ui::Utf16Selection{selection, false};
  }
  std::optional<ui::Utf16Range> marked_text_range(ui::Window&, ui::Context<Field>&) { return marked; }
  void unmark_text(ui::Window&, ui::Context<Field>&) { marked.reset(); }
  void replace_text_in_range(std::optional<ui::Utf16Range> r, std::string_view t, ui::Window& w,
                             ui::Context<Field>& cx) {
    // Without an explicit range the marked text is replaced, and without marked text the
    // selection. A commit thus takes the place of the composition instead of being added after it.
    replace(r.value_or(marked.value_or(selection)), t);
    marked.reset();
    ++notifications;
    cx.notify();
    (void)w;
  }
  void replace_and_mark_text_in_range(std::optional<ui::Utf16Range> r, std::string_view t,
                                      std::optional<ui::Utf16Range>, ui::Window&, ui::Context<Field>&) {
    const ui::Utf16Range range = r.value_or(marked.value_or(selection));
    replace(range, t);
    // Marks just the inserted text, so the next composition step replaces it. This path leaves the
    // notification count alone, unlike a commit.
    marked = ui::Utf16Range{range.start, range.start + t.size()};
  }
  std::optional<ui::Bounds> bounds_for_range(ui::Utf16Range r, ui::Bounds element, ui::Window&, ui::Context<Field>&) {
    // Each offset is 10 px wide, so offset 1 in an element at x = 100 starts at 110. Only the
    // start of the range counts.
    return ui::Bounds{{element.origin.x + 10.0f * static_cast<float>(r.start), element.origin.y}, {10, 20}};
  }
  std::optional<std::size_t> character_index_for_point(ui::Point p, ui::Window&, ui::Context<Field>&) {
    return static_cast<std::size_t>(p.x / 10);
  }

  // Needs start <= end, as the length is an unsigned difference, and a start within the text,
  // since the string throws beyond its end. Afterwards the selection is an empty caret behind the
  // inserted text.
  void replace(ui::Utf16Range r, std::string_view t) {
    text.replace(r.start, r.end - r.start, t);
    selection = {r.start + t.size(), r.start + t.size()};
  }
};

TEST(ElementInputHandler, CompositionCommitTypingAndPasteReachTheFocusedView) {
  ui::TestAppContext cx;
  auto field = cx.app().new_entity<Field>([](ui::Context<Field>&) { return Field{}; });
  ui::FocusHandle focus = cx.app().new_focus_handle();
  ui::Window& window = cx.open_window();
  window.next_dispatch_tree().push_node();
  window.next_dispatch_tree().set_focus_id(focus.id());
  window.next_dispatch_tree().pop_node();
  // Has to be registered before the frame is presented, together with the node that carries the
  // same focus id.
  window.handle_input(focus, std::make_shared<ui::ElementInputHandler<Field>>(field, ui::Bounds{{100, 50}, {200, 20}}));
  window.present_frame();

  EXPECT_EQ(window.input_handler(), nullptr) << "only while its element holds the focus";
  focus.focus(window);
  ui::InputHandler* ime = window.input_handler();
  ASSERT_NE(ime, nullptr);

  // Two separate keys, so the text becomes "hi" and the count 2.
  cx.simulate_keystrokes(window, "h i");
  ime->replace_and_mark_text_in_range(std::nullopt, "e", std::nullopt, window, cx.app());
  ime->replace_and_mark_text_in_range(std::nullopt, "é", std::nullopt, window, cx.app());
  // The second step replaced the marked "e" at {2, 3}, and "é" takes two bytes in UTF-8, hence {2,
  // 4}.
  EXPECT_EQ(ime->marked_text_range(window, cx.app()), (ui::Utf16Range{2, 4}));
  ime->replace_text_in_range(std::nullopt, "é", window, cx.app());
  EXPECT_EQ(ime->marked_text_range(window, cx.app()), std::nullopt);
  ime->paste(ui::ClipboardItem::new_string("!"), window, cx.app());
  // An image holds no text to insert, so this paste changes neither the text nor the count.
  ime->paste(ui::ClipboardItem({ui::ClipboardImage{"image/png", {}}}), window, cx.app());

  std::optional<ui::Utf16Range> adjusted;
  EXPECT_EQ(ime->text_for_range({9, 2}, adjusted, window, cx.app()), "é!");
  EXPECT_EQ(adjusted, (ui::Utf16Range{2, 5}));
  EXPECT_EQ(ime->bounds_for_range({1, 2}, window, cx.app()), (ui::Bounds{{110, 50}, {10, 20}}));
  EXPECT_EQ(ime->character_index_for_point({35, 0}, window, cx.app()), 3u);
  // The h, the i, the committed "é" and the pasted "!" make four; the two composition steps are
  // not counted.
  EXPECT_EQ(field.read(cx.app()).notifications, 4);

  // A released view answers nothing and ignores edits.
  { auto drop = std::move(field); }
  // The window still has the handler, but the handler does not keep the view alive, so it finds
  // nobody to ask.
  EXPECT_EQ(ime->selected_text_range(false, window, cx.app()), std::nullopt);
  ime->replace_text_in_range(std::nullopt, "x", window, cx.app());
}

}  // namespace
