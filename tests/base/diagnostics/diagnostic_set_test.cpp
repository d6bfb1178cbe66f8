/*
 * Pins down how a DiagnosticSet orders, clips and finds entries over a rope, and how Diagnostic
 * values compare and copy. Entries go in through insert in any order, and are read back by offset
 * or by visible range until reset replaces the text and drops them.
 */
#include "base/input/editor/diagnostics/diagnostic_set.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace base::input::diagnostics {
namespace {

DiagnosticEntry entry(std::size_t start, std::size_t end, const char* message = "m") {
  Diagnostic diagnostic;
  diagnostic.message = message;
  return {diagnostic, {start, end}};
}

std::vector<ByteRange> ranges_of(const std::vector<DiagnosticEntry>& entries) {
  std::vector<ByteRange> ranges;
  for (const DiagnosticEntry& e : entries) ranges.push_back(e.range);
  return ranges;
}

TEST(DiagnosticSet, ForOffsetTakesTheFirstCoveringEntry) {
  DiagnosticSet set(rope::Rope(std::string(20, 'x')));
  set.insert({entry(4, 9, "second"), entry(2, 5, "first"), entry(12, 12, "empty")});
  struct Case {
    std::size_t offset;
    std::optional<ByteRange> found;
  };
  // Both ends of a range count as covered. Offset 5 lies in 2..5 and 4..9 and goes to the earlier
  // start, 6 is left to 4..9, and the empty range is found at exactly 12.
  const std::vector<Case> cases = {
      {1, std::nullopt},    {2, ByteRange{2, 5}}, {4, ByteRange{2, 5}}, {5, ByteRange{2, 5}},
      {6, ByteRange{4, 9}}, {9, ByteRange{4, 9}}, {10, std::nullopt},   {12, ByteRange{12, 12}},
  };
  for (const Case& c : cases) {
    const std::optional<DiagnosticEntry> found = set.for_offset(c.offset);
    EXPECT_EQ(found ? std::optional(found->range) : std::nullopt, c.found) << c.offset;
  }
}

TEST(DiagnosticSet, InsertKeepsStartOrderAndClipsToTheText) {
  DiagnosticSet set(
      rope::Rope("ab\xC3\xA9"
                 "cd"));  // é at 2..4
  // Ends inside a character move outwards: 3 lies within é, so 3..5 becomes 2..5. The reversed
  // 3..1 is put in order as 1..3 and then widened to 1..4, and 99 is cut to the text length, 6.
  set.insert({entry(3, 5, "inside é"), entry(0, 1, "a"), entry(3, 1, "reversed"), entry(5, 99, "past the end")});
  // An entry whose start is already taken goes after the one there, even when it arrives in a
  // later insert.
  set.insert({entry(0, 2, "a later equal start")});
  std::vector<std::string> messages;
  for (const DiagnosticEntry& e : set.entries_in({0, 6})) messages.emplace_back(e.diagnostic.message.view());
  EXPECT_EQ(messages, (std::vector<std::string>{"a", "a later equal start", "reversed", "inside é", "past the end"}));
  EXPECT_EQ(ranges_of(set.entries_in({0, 6})), (std::vector<ByteRange>{{0, 1}, {0, 2}, {1, 4}, {2, 5}, {5, 6}}));
}

TEST(DiagnosticSet, EntriesInAVisibleRange) {
  DiagnosticSet set(rope::Rope(std::string(300, 'x')));
  set.insert({entry(90, 105), entry(200, 210), entry(10, 99), entry(150, 160)});
  // The entry at 10..99 ends before 100, and the one at 200..210 starts at the exclusive end.
  EXPECT_EQ(ranges_of(set.entries_in({100, 200})), (std::vector<ByteRange>{{90, 105}, {150, 160}}));

  // Against a plain scan, over many entries, so that the tree's pruning is exercised.
  std::mt19937 random(3);
  std::vector<DiagnosticEntry> many;
  for (int i = 0; i < 2000; ++i) {
    // Starts stay below 290 and lengths below 10, so every range fits in the 300 bytes and none is
    // clipped.
    const std::size_t start = random() % 290;
    many.push_back(entry(start, start + random() % 10));
  }
  DiagnosticSet big(rope::Rope(std::string(300, 'x')));
  big.insert(many);
  // The set's own order serves as the baseline, so entries with equal starts compare in the same
  // sequence below.
  const std::vector<DiagnosticEntry> all = big.entries_in({0, 300});
  ASSERT_EQ(all.size(), many.size());
  for (int query = 0; query < 50; ++query) {
    const std::size_t start = random() % 300;
    const ByteRange visible{start, start + 1 + random() % 40};
    std::vector<ByteRange> expected;
    for (const DiagnosticEntry& e : all) {
      // The end is inclusive and the start exclusive: an entry that ends exactly where the visible
      // range begins still counts.
      if (e.range.end >= visible.start && e.range.start < visible.end) expected.push_back(e.range);
    }
    EXPECT_EQ(ranges_of(big.entries_in(visible)), expected) << visible.start << ".." << visible.end;
  }
}

TEST(DiagnosticSet, ResetEmptiesTheSet) {
  DiagnosticSet set(rope::Rope("hello world"));
  set.insert({entry(0, 5)});
  set.reset(rope::Rope("hello, world"));
  EXPECT_EQ(set.text().to_string(), "hello, world");
  // Runs to 12, the length of the new text, as an offset at the very end is a valid lookup too.
  for (std::size_t offset = 0; offset <= 12; ++offset) EXPECT_EQ(set.for_offset(offset), std::nullopt);
  EXPECT_TRUE(set.entries_in({0, 12}).empty());
}

TEST(Diagnostic, EqualOnlyWhenEveryFieldIs) {
  Diagnostic base;
  base.message = "Unknown word.";
  // Each copy differs from the base in one field only, so a comparison that skipped that field
  // would fail here.
  std::vector<Diagnostic> variants(6, base);
  variants[0].severity = DiagnosticSeverity::Hint;
  variants[1].code = SharedString("E1");
  variants[2].source = SharedString("");  // present but empty differs from absent
  variants[3].tags = std::vector<std::int32_t>{1};
  // A JSON null is a value that is present, so it differs from having no data.
  variants[4].data = nlohmann::json(nullptr);
  variants[5].range.end.character = 1;
  for (const Diagnostic& variant : variants) EXPECT_NE(variant, base);
  Diagnostic copy = base;
  EXPECT_EQ(copy, base);
}

TEST(Diagnostic, DataIsCopiedAndComparedByValue) {
  Diagnostic with_data;
  with_data.data = nlohmann::json{{"fix", {1, 2}}};
  Diagnostic copy = with_data;
  EXPECT_EQ(copy, with_data);
  copy.data = nlohmann::json{{"fix", {1, 3}}};
  EXPECT_NE(copy, with_data);
  // Changing the copy's data must leave the original as it was, which shared storage would break.
  EXPECT_EQ(with_data.data->value(), (nlohmann::json{{"fix", {1, 2}}}));
  copy = with_data;
  EXPECT_EQ(copy, with_data);
}

}  // namespace
}  // namespace base::input::diagnostics
