#include "lib/text/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace {

using keldo_text::TextBuffer;

enum class Place { Start, End, Middle, Anywhere };

// Random replaces of a text, each checked against the same replace of a std::string.
TEST(TextBuffer, ReplacesAsAStringDoes) {
  struct Case {
    const char* name;
    std::size_t size;  // the text to begin with
    Place place;
    std::size_t most_inserted;
    std::size_t most_removed;
    int steps;
  };
  const Case cases[] = {
      {"keys at the start", 5000, Place::Start, 3, 2, 3000},   {"keys at the end", 5000, Place::End, 3, 2, 3000},
      {"keys in the middle", 5000, Place::Middle, 3, 2, 3000}, {"from nothing", 0, Place::Anywhere, 40, 10, 2000},
      {"big pieces", 3000, Place::Anywhere, 4000, 5000, 300},  {"mostly removed", 20000, Place::Anywhere, 2, 600, 600},
  };
  for (const Case& c : cases) {
    std::mt19937 random(17);
    const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(random); };
    std::string expected;
    for (std::size_t i = 0; i < c.size; ++i) expected += static_cast<char>('a' + i % 26);
    TextBuffer text(expected);
    for (int step = 0; step < c.steps; ++step) {
      const std::size_t size = expected.size();
      std::size_t at = below(size);
      if (c.place == Place::Start) at = std::min(size, below(4));
      if (c.place == Place::End) at = size - std::min(size, below(4));
      if (c.place == Place::Middle) at = size / 2;
      const std::size_t length = std::min(below(c.most_removed), size - at);
      const std::string with(below(c.most_inserted), static_cast<char>('A' + step % 26));
      expected.replace(at, length, with);
      text.replace(at, length, with);
      ASSERT_EQ(text.size(), expected.size()) << c.name << " at step " << step;
      ASSERT_EQ(text.view(), expected) << c.name << " at step " << step;
    }
    // Copies stand apart; a text moved from is empty.
    TextBuffer copy = text;
    copy.replace(0, 0, "x");
    EXPECT_EQ(text.view(), expected) << c.name;
    EXPECT_EQ(copy.view(), "x" + expected) << c.name;
    TextBuffer moved = std::move(copy);
    EXPECT_EQ(moved.view(), "x" + expected) << c.name;
    EXPECT_EQ(copy.view(), "") << c.name;  // NOLINT(bugprone-use-after-move)
    copy.replace(0, 0, "y");
    EXPECT_EQ(copy.view(), "y") << c.name;
  }
}

// A key near either end of a long text moves only the bytes on its side: those on the other stay where they stood.
TEST(TextBuffer, AKeyNearAnEndLeavesTheOtherSideInPlace) {
  struct Case {
    const char* name;
    bool at_start;
    std::size_t length;  // the bytes each key replaces
    std::size_t with;    // and the bytes it puts in their place
  };
  const Case cases[] = {
      {"typed at the start", true, 0, 1},  {"deleted at the start", true, 1, 0},  {"typed at the end", false, 0, 1},
      {"deleted at the end", false, 1, 0}, {"replaced at the start", true, 2, 5},
  };
  for (const Case& c : cases) {
    const std::string start(std::size_t{1} << 16, 'a');
    TextBuffer text(start);
    for (int key = 0; key < 10; ++key) {
      const std::string_view before = text.view();
      const std::size_t at = c.at_start ? 3 : before.size() - 3 - c.length;
      // The byte that stays where it stood: the last one for a key at the start, else the first.
      const char* kept = c.at_start ? &before.back() : &before.front();
      text.replace(at, c.length, std::string(c.with, 'k'));
      const std::string_view after = text.view();
      EXPECT_EQ(c.at_start ? &after.back() : &after.front(), kept) << c.name << ", key " << key;
    }
  }
}

}  // namespace
