// Any input parses, into a tree whose positions are ordered and inside the text, without deep recursion or
// quadratic work on pathological input.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lib/markdown/parser.h"
#include "tests/support/small_stack.h"

namespace {

using markdown::Node;

// Every node lies within its parent and the text, and siblings follow each other without overlapping.
void expect_positions_sound(const std::string& text, const std::string& what) {
  Node root = markdown::parse(text);
  // Nodes wait on a heap-held stack rather than in recursive calls, as this check also runs on a
  // small stack over very deep trees.
  std::vector<const Node*> pending{&root};
  std::size_t checked = 0;
  while (!pending.empty()) {
    const Node* n = pending.back();
    pending.pop_back();
    // A failed ASSERT leaves only this helper, so the caller still goes on to its next input.
    ASSERT_LE(n->start, n->end) << what;
    ASSERT_LE(n->end, text.size()) << what;
    // Starting from the parent's start lets one comparison cover both rules: the first child may
    // not begin before its parent, and later ones may not begin before the previous sibling ends.
    // Touching is allowed, as in [0,4] followed by [4,9].
    std::size_t previous_end = n->start;
    for (const Node& child : n->children) {
      ASSERT_LE(previous_end, child.start) << what << ": child out of order or outside its parent";
      ASSERT_LE(child.end, n->end) << what << ": child ends after its parent";
      previous_end = child.end;
      pending.push_back(&child);
    }
    ++checked;
  }
  EXPECT_GE(checked, 1u);
}

std::string repeat(const std::string& piece, std::size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

TEST(MarkdownRobustness, RandomInput) {
  // The fixed seed makes every run use the same texts, so a failing round can be repeated by its
  // number.
  std::mt19937 random(20261216);
  const std::string markdownish = "*_~`[]()!<>#-+=|\\&;:^@wh.x1 \t\n\r\"'/";
  for (int round = 0; round < 200; ++round) {
    // Lengths run from 1 to 3000; empty input is left to other tests.
    std::string text(1 + random() % 3000, '\0');
    // Even rounds use arbitrary bytes, including NUL and invalid UTF-8. Odd rounds draw from the
    // Markdown alphabet, which forms far more half-finished constructs than random bytes would.
    bool bytes = round % 2 == 0;
    for (char& c : text) {
      c = bytes ? static_cast<char>(random() % 256) : markdownish[random() % markdownish.size()];
    }
    expect_positions_sound(text, "random round " + std::to_string(round));
  }
}

TEST(MarkdownRobustness, DeepNesting) {
  // Counts repetitions of the opening marker, each of which may open another level; a function
  // calling itself once per level would need 20000 frames.
  constexpr std::size_t depth = 20000;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"block quotes", repeat("> ", depth) + "a\n" + repeat(">", depth) + " b"},
      {"bullet lists", repeat("- ", depth) + "a"},
      {"ordered lists", repeat("1. ", depth) + "a"},
      {"lists in quotes", repeat("> 1. ", depth) + "a\n\n> b"},
      {"links", repeat("[", depth) + "a" + repeat("](u)", depth)},
      {"footnote definitions", repeat("[^a]: ", depth) + "a"},
      {"emphasis", repeat("*a ", depth) + "b" + repeat(" c*", depth)},
      {"strong and emphasis", repeat("***", depth) + "a" + repeat("***", depth)},
      {"images", repeat("![", depth) + "a" + repeat("](u)", depth)},
      {"links in images", repeat("![[", depth) + "a" + repeat("](u)](v)", depth)},
      {"strikethrough", repeat("~a ", depth) + "b" + repeat(" c~", depth)},
  };
  // On a small stack: the parser keeps a stack of its own, however deep the text nests.
  for (const auto& [what, text] : cases) small_stack::run([&] { expect_positions_sound(text, what); });
}

TEST(MarkdownRobustness, LongRuns) {
  // Repeat counts are divided by the length of the piece, which keeps most texts near 100000
  // bytes: the 7-byte "[a]: b" line is repeated 14285 times, giving 99995.
  constexpr std::size_t n = 100000;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"backticks", std::string(n, '`')},
      {"alternating backtick runs", repeat("`a``", n / 4)},
      {"asterisks", std::string(n, '*')},
      {"spaced asterisks", repeat("* a", n / 3)},
      {"underscores in words", repeat("a_", n / 2)},
      {"open brackets", std::string(n, '[')},
      {"close brackets", std::string(n, ']')},
      {"bracket pairs", repeat("[]", n / 2)},
      {"unclosed link destinations", repeat("[a](", n / 4)},
      {"unclosed link titles", repeat("[a](b \"", n / 7)},
      {"unclosed images", repeat("![a", n / 3)},
      {"unclosed comments", repeat("a <!--", n / 6)},
      {"unclosed declarations", repeat("<!A", n / 3)},
      {"unclosed tags", repeat("<a b=", n / 5)},
      {"tildes", std::string(n, '~')},
      {"pipes", repeat("|", n) + "\n" + repeat("-|", n / 2)},
      {"table rows", "| a |\n| - |\n" + repeat("| b |\n", n / 6)},
      {"list items", repeat("- a\n", n / 4)},
      {"greater-than signs", std::string(n, '>')},
      {"line endings", std::string(n, '\n')},
      {"definitions", repeat("[a]: b\n", n / 7)},
      {"entities", repeat("&amp", n / 4)},
      {"www", repeat("www.", n / 4)},
      {"failing web addresses", repeat("(www._", n / 6)},
      {"failing urls", repeat("(http://a.b_/", n / 13)},
      {"at signs", repeat("a@", n / 2)},
  };
  // Only positions are asserted. Quadratic work would show as running time, with about 10^10 steps
  // for one such text.
  for (const auto& [what, text] : cases) expect_positions_sound(text, what);
}

}  // namespace
