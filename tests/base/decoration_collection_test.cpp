/*
 * Tests sets of marked byte ranges that live in an editor and are changed from outside through a
 * handle. The handle carries an id; a set, clear or splice goes through it and the app to the
 * editor, and the tests look the id up in the editor's extras to read what is stored. Ranges are
 * cut to the text when stored and move with later edits.
 */
#include "base/input/state/decoration_collection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/input_harness.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using base::input::ByteRange;
using base::input::decorations::create_decorations_collection;
using base::input::decorations::create_range_decorations_collection;
using base::input::decorations::RangeDecoration;
using base::input::decorations::RangeDecorationCollection;
using base::input::decorations::TextDecoration;
using base::input::decorations::TextDecorationCollection;
using base::input::state::Editor;
using base::input::state::RangeEdit;

// The id must belong to a stored collection, as the result of find is used without a check.
std::vector<ByteRange> stored_ranges(const Editor& editor, base::input::decorations::DecorationCollectionId id) {
  std::vector<ByteRange> ranges;
  for (const RangeDecoration& d : editor.extras.range_decorations.find(id)->entries.to_vector())
    ranges.push_back(d.range);
  return ranges;
}

TEST(DecorationCollection, SetsClipToTheTextAndFollowEveryEdit) {
  input_test::EditorHarness h(input_test::Start::Bare);
  std::optional<RangeDecorationCollection> ranges;
  std::optional<TextDecorationCollection> texts;
  h.update([&](Editor& e, Editor::Cx& c) {
    e.set_value("one two three", h.window, c);
    ranges = create_range_decorations_collection(e, {}, c);
    texts = create_decorations_collection(e, {TextDecoration{{0, 3}, {}}}, c);
  });
  // The two kinds count their ids apart.
  EXPECT_EQ(ranges->id(), 0u);
  EXPECT_EQ(texts->id(), 0u);

  // The text is 13 bytes long, so 8 to 99 is stored as 8 to 13, and the empty range 5 to 5 is
  // dropped.
  ranges->set({{{4, 7}, ui::rgb(0xFF0000), false}, {{8, 99}, std::nullopt, false}, {{5, 5}, std::nullopt, false}},
              h.cx.app());
  EXPECT_EQ(stored_ranges(h.state(), ranges->id()), (std::vector<ByteRange>{{4, 7}, {8, 13}}));

  // Typing before the marks moves them; their contents stay marked.
  h.batch({RangeEdit{{0, 0}, "so "}});
  EXPECT_EQ(stored_ranges(h.state(), ranges->id()), (std::vector<ByteRange>{{7, 10}, {11, 16}}));
  // The insert at 0 touches the start of 0 to 3 and still pushes it to 3 to 6 rather than growing
  // it.
  EXPECT_EQ(h.state().extras.text_decorations.find(texts->id())->entries[0].range, (ByteRange{3, 6}));

  texts->clear(h.cx.app());
  EXPECT_TRUE(h.state().extras.text_decorations.find(texts->id())->entries.empty());
}

TEST(DecorationCollection, ASpliceMadeOnDemandMakesOnlyTheDecorationsThatDiffer) {
  input_test::EditorHarness h(input_test::Start::Bare);
  std::optional<TextDecorationCollection> texts;
  h.update([&](Editor& e, Editor::Cx& c) {
    e.set_value("one two three four", h.window, c);
    texts = create_decorations_collection(e,
                                          {TextDecoration{{0, 3}, {}}, TextDecoration{{4, 7}, {}},
                                           TextDecoration{{8, 13}, {}}, TextDecoration{{14, 18}, {}}},
                                          c);
  });
  const auto entries = [&] {
    std::vector<ByteRange> ranges;
    for (const TextDecoration& d : h.state().extras.text_decorations.find(texts->id())->entries.to_vector())
      ranges.push_back(d.range);
    return ranges;
  };
  std::vector<std::size_t> made;
  // keep_front and keep_back count the held entries left alone at each end; items replace the
  // stretch between them.
  const auto splice = [&](std::size_t keep_front, std::size_t keep_back, const std::vector<ByteRange>& items) {
    made.clear();
    return texts->splice_made(
        keep_front, keep_back, items.size(),
        [&](std::size_t i, const TextDecoration& held) { return held.range == items[i]; },
        [&](std::size_t i) {
          made.push_back(i);
          return TextDecoration{items[i], {}};
        },
        h.cx.app());
  };
  // The middle's ends equal to what the set holds are kept, not made; what is made is clipped to the text.
  EXPECT_TRUE(splice(1, 0, {{4, 7}, {8, 99}, {14, 18}}));
  // Indexes count within items, not the whole set: 4 to 7 matches from the front and 14 to 18 from
  // the back, leaving item 1, which lands at position 2 and is cut from 99 to 18.
  EXPECT_EQ(made, (std::vector<std::size_t>{1}));
  EXPECT_EQ(entries(), (std::vector<ByteRange>{{0, 3}, {4, 7}, {8, 18}, {14, 18}}));
  // A middle shorter than the stretch it replaces.
  EXPECT_TRUE(splice(0, 1, {{0, 3}, {5, 6}}));
  // Three held entries, 0 to 3, 4 to 7 and 8 to 18, give way to two items; the first is equal and
  // kept.
  EXPECT_EQ(made, (std::vector<std::size_t>{1}));
  EXPECT_EQ(entries(), (std::vector<ByteRange>{{0, 3}, {5, 6}, {14, 18}}));
  // More kept than held: refused, nothing made or changed.
  EXPECT_FALSE(splice(2, 2, {{0, 1}}));
  // Keeping 2 and 2 would need 4 entries, but only 3 are held.
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(entries().size(), 3u);
}

TEST(DecorationCollection, AHandleOutlivesItsEditorHarmlessly) {
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  std::optional<RangeDecorationCollection> ranges;
  {
    // The test's handle to the editor ends with this block, while ranges lives on.
    ui::Entity<Editor> editor = Editor::create(window, cx.app());
    editor.update(cx.app(), [&](Editor& e, Editor::Cx& c) { ranges = create_range_decorations_collection(e, {}, c); });
  }
  // There is no expectation to meet: the test passes if this call returns with the editor gone.
  ranges->set({{{0, 1}, std::nullopt, false}}, cx.app());
}

}  // namespace
