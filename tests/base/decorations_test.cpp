#include "base/input/editor/decorations.h"

#include <gtest/gtest.h>

#include "base/input/editor/decoration_fonts.h"

#include <algorithm>
#include <optional>
#include <random>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

namespace base::input::decorations {
namespace {

struct Mark {
  ByteRange range;
  int tag = 0;
  bool operator==(const Mark&) const = default;
};

std::vector<ByteRange> ranges_of(const std::vector<Mark>& marks) {
  std::vector<ByteRange> ranges;
  for (const Mark& m : marks) ranges.push_back(m.range);
  return ranges;
}

TEST(Decorations, ClipKeepsCharacterBoundariesAndOrder) {
  const rope::Rope text(
      "ab\xC3\xA9"
      "cd");  // é at 2..4, length 6
  const std::vector<Mark> clipped = clip_decorations(text, std::vector<Mark>{
                                                               {{3, 5}, 1},   // start inside é moves back
                                                               {{0, 3}, 2},   // end inside é moves forward
                                                               {{4, 4}, 3},   // empty
                                                               {{5, 2}, 4},   // reversed
                                                               {{5, 99}, 5},  // cut at the end
                                                               {{7, 9}, 6},   // nothing left
                                                           });
  EXPECT_EQ(clipped, (std::vector<Mark>{{{2, 5}, 1}, {{0, 4}, 2}, {{5, 6}, 5}}));
}

TEST(Decorations, ManyDecorationsClipAsTheRopeClipsEachOffset) {
  // Long enough for many chunks, with characters of one to four bytes, and a text of one-byte characters.
  std::string mixed;
  for (int i = 0; i < 400; ++i) mixed += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 ";
  for (const rope::Rope& text : {rope::Rope(mixed), rope::Rope(std::string(3000, 'x'))}) {
    std::vector<Mark> marks;
    std::vector<Mark> expected;
    for (std::size_t i = 0; i < 500; ++i) {
      const ByteRange range{i * 7 % (text.len() + 20), i * 7 % (text.len() + 20) + i % 9};
      marks.push_back({range, static_cast<int>(i)});
      const ByteRange clipped{text.clip_offset(range.start, rope::Bias::Left),
                              text.clip_offset(range.end, rope::Bias::Right)};
      if (range.start < range.end && clipped.start < clipped.end) expected.push_back({clipped, static_cast<int>(i)});
    }
    EXPECT_EQ(clip_decorations(text, marks), expected);
  }
}

TEST(Decorations, AdjustForEdit) {
  struct Case {
    const char* name;
    ByteRange replaced;
    std::size_t inserted;
    std::optional<ByteRange> after;
  };
  // A decoration over [6, 11) of an 11-byte text.
  const std::vector<Case> cases = {
      {"insert at its start pushes it", {6, 6}, 4, ByteRange{10, 15}},
      {"insert at its end leaves it", {11, 11}, 1, ByteRange{6, 11}},
      {"insert inside grows it", {8, 8}, 1, ByteRange{6, 12}},
      {"a deletion over all of it removes it", {5, 11}, 0, std::nullopt},
      {"replacing exactly it covers the new text", {6, 11}, 5, ByteRange{6, 11}},
      {"a deletion over its start", {4, 8}, 0, ByteRange{4, 7}},
      {"a replacement over its end", {9, 13}, 2, ByteRange{6, 11}},
      {"an edit before it shifts it", {0, 2}, 5, ByteRange{9, 14}},
      {"a reversed range counts as an insertion", {3, 1}, 2, ByteRange{8, 13}},
  };
  for (const Case& c : cases) EXPECT_EQ(adjust_range({6, 11}, c.replaced, c.inserted), c.after) << c.name;
}

TEST(DecorationCollections, IdsCountFromZeroPerKind) {
  DecorationCollections<Mark> text_kind;
  DecorationCollections<Mark> range_kind;
  EXPECT_EQ(text_kind.create({}), 0u);
  EXPECT_EQ(range_kind.create({}), 0u);
  EXPECT_EQ(text_kind.create({}), 1u);
  EXPECT_TRUE(text_kind.set(1, {{{0, 1}, 7}}));
  EXPECT_TRUE(text_kind.set(1, {}));  // a cleared collection keeps its id
  EXPECT_TRUE(text_kind.set(1, {{{2, 3}, 8}}));
  EXPECT_FALSE(text_kind.set(1, {{{2, 3}, 8}}));  // the same list again changes nothing
  EXPECT_EQ(text_kind.find(1)->entries.to_vector(), (std::vector<Mark>{{{2, 3}, 8}}));
  EXPECT_FALSE(text_kind.set(5, {{{0, 1}, 9}}));
}

TEST(DecorationCollections, IntersectingReportsOverlapsOnceInOwnerOrder) {
  DecorationCollections<Mark> collections;
  collections.create({{{19, 25}, 1}, {{5, 10}, 2}, {{20, 30}, 3}, {{5, 11}, 4}});
  collections.create({{{0, 50}, 5}});
  const std::vector<ByteRange> one = {{10, 20}};
  std::vector<int> tags;
  for (const Mark& m : collections.intersecting(one)) tags.push_back(m.tag);
  EXPECT_EQ(tags, (std::vector<int>{1, 4, 5}));

  const std::vector<ByteRange> two = {{0, 6}, {22, 23}, {40, 40}};
  tags.clear();
  for (const Mark& m : collections.intersecting(two)) tags.push_back(m.tag);
  EXPECT_EQ(tags, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(collections.intersecting({}).empty());
}

TEST(DecorationCollections, EditAfterEveryDecorationLeavesTheCollectionUntouched) {
  DecorationCollections<Mark> collections;
  const DecorationCollectionId id = collections.create({{{0, 4}, 1}, {{2, 6}, 2}});
  const std::uint64_t revision = collections.revision();
  collections.adjust_for_edit({6, 9}, 0);
  EXPECT_EQ(ranges_of(collections.find(id)->entries.to_vector()), (std::vector<ByteRange>{{0, 4}, {2, 6}}));
  EXPECT_EQ(collections.revision(), revision);
}

TEST(DecorationCollections, SpliceKeepsTheEndsAndRefusesWhatItCannotKeep) {
  DecorationCollections<Mark> collections;
  const DecorationCollectionId id = collections.create({{{0, 2}, 1}, {{3, 5}, 2}, {{6, 8}, 3}, {{9, 12}, 4}});
  EXPECT_EQ(collections.splice(id, 1, 1, {{{3, 4}, 5}, {{4, 7}, 6}, {{1, 8}, 7}}), true);
  EXPECT_EQ(collections.find(id)->entries.to_vector(),
            (std::vector<Mark>{{{0, 2}, 1}, {{3, 4}, 5}, {{4, 7}, 6}, {{1, 8}, 7}, {{9, 12}, 4}}));
  EXPECT_EQ(collections.splice(id, 1, 1, {{{3, 4}, 5}, {{4, 7}, 6}, {{1, 8}, 7}}), false);  // the same middle
  // Narrowed, a splice keeps what it would put back unchanged at either end of its middle.
  std::size_t keep_front = 1;
  std::size_t keep_back = 1;
  std::vector<Mark> middle{{{3, 4}, 5}, {{4, 8}, 9}, {{1, 8}, 7}};
  EXPECT_TRUE(collections.narrow(id, keep_front, keep_back, middle));
  EXPECT_EQ(std::pair(keep_front, keep_back), (std::pair<std::size_t, std::size_t>(2, 2)));
  EXPECT_EQ(middle, (std::vector<Mark>{{{4, 8}, 9}}));
  keep_front = 4;
  EXPECT_FALSE(collections.narrow(id, keep_front, keep_back, middle));
  EXPECT_EQ(collections.splice(id, 4, 2, {}), std::nullopt);  // more kept than held
  EXPECT_EQ(collections.splice(id + 1, 0, 0, {}), std::nullopt);
  EXPECT_EQ(collections.find(id)->entries.size(), 5u);
  EXPECT_EQ(collections.splice(id, 0, 4, {}), true);
  EXPECT_EQ(collections.find(id)->entries.to_vector(),
            (std::vector<Mark>{{{3, 4}, 5}, {{4, 7}, 6}, {{1, 8}, 7}, {{9, 12}, 4}}));
}

// The index must answer like a plain scan, also after edits renumber it and sets and splices mend it without
// re-sorting.
TEST(DecorationCollections, IndexAgreesWithAScanThroughRandomEdits) {
  std::mt19937 random(7);
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int round = 0; round < 20; ++round) {
    std::vector<Mark> marks;
    for (int i = 0; i < 60; ++i) {
      const std::size_t start = below(200);
      marks.push_back({{start, start + 1 + below(30)}, i});
    }
    // Every other round hands over its marks in text order, as most owners do.
    const bool in_text_order = round % 2 == 0;
    const auto by_start = [](const Mark& m) { return m.range.start; };
    if (in_text_order) std::ranges::stable_sort(marks, {}, by_start);
    DecorationCollections<Mark> collections;
    const DecorationCollectionId id = collections.create(marks);
    for (int edit = 0; edit < 30; ++edit) {
      const std::size_t at = below(220);
      const ByteRange replaced{at, at + below(3) * below(8)};
      collections.adjust_for_edit(replaced, below(6));
      // Now and then a stretch of the marks is made anew, through a splice or a whole new list.
      std::vector<Mark> fresh;
      for (std::size_t n = below(5); n > 0; --n) {
        const std::size_t start = below(200);
        fresh.push_back({{start, start + 1 + below(30)}, 1000 + edit});
      }
      if (in_text_order) std::ranges::stable_sort(fresh, {}, by_start);
      std::vector<Mark> expected_entries = collections.find(id)->entries.to_vector();
      const std::size_t held = expected_entries.size();
      const std::size_t front = below(held + 1);
      const std::size_t back = below(held - front + 1);
      expected_entries.erase(expected_entries.begin() + static_cast<std::ptrdiff_t>(front),
                             expected_entries.end() - static_cast<std::ptrdiff_t>(back));
      expected_entries.insert(expected_entries.begin() + static_cast<std::ptrdiff_t>(front), fresh.begin(),
                              fresh.end());
      if (edit % 5 == 4 && held > 0) {
        // A few marks rewritten in place, as a mark grown by a letter typed at its end: mostly the ends change,
        // now and then a start moves past a neighbour's.
        std::vector<Mark> rewritten = collections.find(id)->entries.to_vector();
        const std::size_t from = below(held);
        const std::size_t count = std::min<std::size_t>(1 + below(3), held - from);
        for (std::size_t i = from; i < from + count; ++i) {
          rewritten[i].range.end += below(4);
          if (below(4) == 0) rewritten[i].range.start = below(rewritten[i].range.end);
          rewritten[i].tag = 2000 + edit;
        }
        std::vector<Mark> middle(rewritten.begin() + static_cast<std::ptrdiff_t>(from),
                                 rewritten.begin() + static_cast<std::ptrdiff_t>(from + count));
        ASSERT_TRUE(collections.splice(id, from, held - from - count, middle));
        ASSERT_EQ(collections.find(id)->entries.to_vector(), rewritten);
      } else if (edit % 3 == 1) {
        ASSERT_TRUE(collections.splice(id, front, back, fresh));
        ASSERT_EQ(collections.find(id)->entries.to_vector(), expected_entries);
      } else if (edit % 3 == 2) {
        collections.set(id, expected_entries);
        ASSERT_EQ(collections.find(id)->entries.to_vector(), expected_entries);
      }
      const std::vector<Mark> entries = collections.find(id)->entries.to_vector();
      std::size_t a = below(230);
      // After marks rewritten in place, the last byte of one of them: the largest ends it changed are read.
      if (edit % 5 == 4 && held > 0) a = entries[below(entries.size())].range.end - 1;
      const ByteRange query{a, a + 1 + below(40)};
      std::vector<int> expected;
      for (const Mark& m : entries) {
        if (m.range.start < query.end && m.range.end > query.start) expected.push_back(m.tag);
      }
      std::vector<int> got;
      for (const Mark& m : collections.intersecting(std::span(&query, 1))) got.push_back(m.tag);
      ASSERT_EQ(got, expected) << "round " << round << " edit " << edit;
    }
  }
}

// Thousands of marks, in text order or not, some long enough to reach over many others, follow edits and splices
// as a plain list moved mark by mark does: edits and splices land near every 128th mark, where the index parts its
// chunks, and now and then one deletes or replaces hundreds of marks at once, or grows a stretch by hundreds.
TEST(DecorationCollections, ManyMarksFollowEditsAndSplicesAsAPlainList) {
  std::mt19937 random(5);
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  const auto mark = [&](std::size_t length, int tag) {
    const std::size_t start = below(length);
    return Mark{{start, start + 1 + (below(20) == 0 ? below(length / 4) : below(12))}, tag};
  };
  const auto made = [&](std::size_t count, std::size_t length, bool in_text_order, int tag) {
    std::vector<Mark> marks;
    for (std::size_t i = 0; i < count; ++i) marks.push_back(mark(length, tag * 10'000 + static_cast<int>(i)));
    if (in_text_order) std::ranges::stable_sort(marks, {}, [](const Mark& m) { return m.range.start; });
    return marks;
  };
  for (int round = 0; round < 6; ++round) {
    const bool in_text_order = round % 3 != 2;
    std::size_t length = 40'000;
    std::vector<Mark> plain = made(3000, length, in_text_order, 1);
    DecorationCollections<Mark> collections;
    const DecorationCollectionId id = collections.create(plain);
    for (int step = 0; step < 160; ++step) {
      // Where the marks part into chunks, or anywhere.
      const std::size_t near = plain.empty() ? 0 : std::min(plain.size() - 1, 128 * below(plain.size() / 128 + 1));
      if (step % 2 == 0) {
        std::size_t at = below(2) == 0 && !plain.empty() ? plain[near].range.start + below(5) : below(length);
        at = std::min(at, length);
        const std::size_t removed = std::min(length - at, step % 10 == 6 ? below(length / 8) : below(3) * below(9));
        const std::size_t inserted = below(3) * below(7);
        const ByteRange replaced{at, at + removed};
        collections.adjust_for_edit(replaced, inserted);
        std::vector<Mark> moved;
        for (const Mark& m : plain) {
          if (const std::optional<ByteRange> range = adjust_range(m.range, replaced, inserted))
            moved.push_back({*range, m.tag});
        }
        plain = std::move(moved);
        length = length - removed + inserted;
      } else {
        if (step % 40 == 3) {
          // One mark after another taken from the start, until the first chunks are gone.
          for (int i = 0; i < 300 && !plain.empty(); ++i) {
            ASSERT_TRUE(collections.splice(id, 0, plain.size() - 1, {}).has_value());
            plain.erase(plain.begin());
          }
        }
        const std::size_t front = std::min(plain.size(), near + below(3));
        std::size_t removed = below(4);
        if (step % 12 == 5) removed = below(400);
        const std::size_t back = plain.size() - front - std::min(removed, plain.size() - front);
        std::vector<Mark> middle = made(step % 12 == 7 ? 300 + below(300) : below(4), length, in_text_order, 2 + step);
        if (in_text_order) {
          // Marks spliced in between kept ones fall between them in the text.
          const std::size_t from = front > 0 ? plain[front - 1].range.start : 0;
          for (Mark& m : middle) m.range = {from + m.range.start % 8, from + m.range.start % 8 + 1 + m.range.end % 5};
        }
        ASSERT_TRUE(collections.splice(id, front, back, middle).has_value());
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(front),
                    plain.end() - static_cast<std::ptrdiff_t>(back));
        plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(front), middle.begin(), middle.end());
      }
      const DecorationIndex<Mark>& held = collections.find(id)->entries;
      ASSERT_EQ(held.to_vector(), plain) << "round " << round << " step " << step;
      ASSERT_EQ(held.size(), plain.size());
      if (!plain.empty()) {
        const std::size_t at = std::min(near, plain.size() - 1);
        ASSERT_EQ(held[at], plain[at]);
      }
      std::vector<Mark> backwards;
      held.visit_back(0, held.size(), [&](std::size_t position, const Mark& m) {
        EXPECT_EQ(position, held.size() - 1 - backwards.size());
        backwards.push_back(m);
        return true;
      });
      ASSERT_TRUE(std::ranges::equal(backwards, plain | std::views::reverse));
      for (int q = 0; q < 4; ++q) {
        const std::size_t a = below(length + 1);
        const ByteRange query{a, a + 1 + below(q == 0 ? 3000 : 60)};
        std::vector<int> expected;
        std::vector<int> got;
        for (const Mark& m : plain) {
          if (m.range.start < query.end && m.range.end > query.start) expected.push_back(m.tag);
        }
        for (const Mark& m : collections.intersecting(std::span(&query, 1))) got.push_back(m.tag);
        ASSERT_EQ(got, expected) << "round " << round << " step " << step;
      }
    }
  }
}

// The fonts the collections keep as they change are the fonts read from all their decorations afresh: through
// edits anywhere (inside, across and between decorations, deleting some wholly), splices and whole new lists, with
// collections that overlap and override each other's weight or style, and decorations that set no font at all.
TEST(DecorationCollections, KeptFontsAreTheFontsReadAfresh) {
  std::mt19937 random(11);
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  const auto decoration = [&] {
    const std::size_t start = below(300);
    TextDecoration d{{start, start + 1 + below(40)}, {}};
    switch (below(4)) {
      case 0:
        d.style.font_weight = below(2) == 0 ? ui::FONT_WEIGHT_BOLD : ui::FONT_WEIGHT_MEDIUM;
        break;
      case 1:
        d.style.font_style = ui::FontStyle::Italic;
        break;
      case 2:
        d.style.font_weight = ui::FONT_WEIGHT_SEMIBOLD, d.style.font_style = ui::FontStyle::Normal;
        break;
      default:
        d.style.color = ui::black();
        break;
    }
    return d;
  };
  for (int round = 0; round < 30; ++round) {
    DecorationCollections<TextDecoration> collections;
    for (int id = 0; id < 3; ++id) {
      std::vector<TextDecoration> list;
      for (std::size_t n = below(20); n > 0; --n) list.push_back(decoration());
      collections.create(list);
    }
    ASSERT_EQ(collections.font_spans()->spans(), decoration_font_spans(collections));
    for (int step = 0; step < 40; ++step) {
      const DecorationCollectionId id = below(3);
      const std::size_t held = collections.find(id)->entries.size();
      if (step % 4 == 3) {
        std::vector<TextDecoration> middle;
        for (std::size_t n = below(4); n > 0; --n) middle.push_back(decoration());
        const std::size_t front = below(held + 1);
        ASSERT_TRUE(collections.splice(id, front, below(held - front + 1), middle));
      } else if (step % 8 == 5) {
        std::vector<TextDecoration> list;
        for (std::size_t n = below(20); n > 0; --n) list.push_back(decoration());
        collections.set(id, list);
      } else {
        const std::size_t at = below(340);
        collections.adjust_for_edit({at, at + below(3) * below(12)}, below(4) * below(5));
      }
      ASSERT_EQ(collections.font_spans()->spans(), decoration_font_spans(collections))
          << "round " << round << " step " << step;
    }
  }
}

// Marks in a few styles, or each in a style of its own, read back as the plain list they were handed as through
// edits and splices, while the collection holds each style once and lets go of the styles no mark holds any more.
TEST(DecorationCollections, MarksHoldEachStyleOnceAndReadBackWhole) {
  struct Case {
    const char* name;
    std::size_t styles;  // how many styles the marks take turns in; 0: each its own
  };
  for (const Case& c : {Case{"a few styles", 3}, Case{"each its own style", 0}}) {
    std::mt19937 random(13);
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    int made = 0;
    const auto marks = [&](std::size_t count, std::size_t length) {
      std::vector<TextDecoration> list;
      for (std::size_t i = 0; i < count; ++i) {
        const std::size_t start = below(length);
        const std::size_t look = c.styles == 0 ? static_cast<std::size_t>(made) : made % c.styles;
        ++made;
        TextDecoration d{{start, start + 1 + below(12)}, {}};
        d.style.color = ui::Hsla{static_cast<float>(look), 0.5f, 0.5f, 1};
        if (look % 2 == 1) d.style.font_weight = ui::FONT_WEIGHT_BOLD;
        list.push_back(d);
      }
      return list;
    };
    std::size_t length = 20'000;
    std::vector<TextDecoration> plain = marks(2000, length);
    DecorationCollections<TextDecoration> collections;
    const DecorationCollectionId id = collections.create(plain);
    for (int step = 0; step < 120; ++step) {
      if (step % 2 == 0) {
        const std::size_t at = below(length);
        const ByteRange replaced{at, std::min(length, at + below(3) * below(9))};
        const std::size_t inserted = below(3) * below(7);
        collections.adjust_for_edit(replaced, inserted);
        std::erase_if(plain, [&](TextDecoration& d) {
          const std::optional<ByteRange> range = adjust_range(d.range, replaced, inserted);
          if (range) d.range = *range;
          return !range;
        });
        length = length - (replaced.end - replaced.start) + inserted;
      } else {
        // Now and then hundreds of marks at once are made anew, as a paragraph read again.
        const std::size_t front = below(plain.size() + 1);
        const std::size_t removed = std::min(plain.size() - front, step % 6 == 1 ? below(600) : below(4));
        const std::vector<TextDecoration> middle = marks(step % 6 == 1 ? 300 + below(300) : below(4), length);
        ASSERT_TRUE(collections.splice(id, front, plain.size() - front - removed, middle));
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(front),
                    plain.begin() + static_cast<std::ptrdiff_t>(front + removed));
        plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(front), middle.begin(), middle.end());
      }
      const DecorationIndex<TextDecoration>& held = collections.find(id)->entries;
      ASSERT_EQ(held.to_vector(), plain) << c.name << ", step " << step;
      if (c.styles > 0) {
        ASSERT_EQ(held.looks(), c.styles) << c.name << ", step " << step;
      } else {
        // Thousands of styles come and go; those held stay within a few times the marks.
        ASSERT_LE(held.looks(), 3 * plain.size() + 1000) << c.name << ", step " << step;
      }
    }
    EXPECT_GT(made, 10'000) << c.name;
  }
}

TEST(DecorationCollections, AChangeThatLeavesTheFontsKeepsTheirList) {
  DecorationCollections<TextDecoration> collections;
  ui::HighlightStyle bold;
  bold.font_weight = ui::FONT_WEIGHT_BOLD;
  const DecorationCollectionId id = collections.create({{{0, 5}, bold}, {{8, 12}, bold}});
  const display_map::text_wrapper::FontSpans before = collections.font_spans();
  // One bold mark split in two still makes the same bold bytes.
  ASSERT_TRUE(collections.splice(id, 0, 1, {{{0, 3}, bold}, {{3, 5}, bold}}));
  EXPECT_EQ(collections.font_spans(), before);
  ASSERT_TRUE(collections.splice(id, 0, 1, {{{0, 6}, bold}}));
  EXPECT_NE(collections.font_spans(), before);
  EXPECT_EQ(collections.font_spans()->spans(), decoration_font_spans(collections));
}

}  // namespace
}  // namespace base::input::decorations
