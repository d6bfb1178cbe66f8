/*
 * Checks preserve_markdown, which compares a text with its rewrite and returns nothing when the
 * protected constructs survived, or a refusal sentence when they did not. A table of text pairs
 * covers links, code, images, HTML, footnotes and front matter. A second test compares texts
 * nested far deeper than normal writing.
 */
#include "src/rewrite/markdown_protection.h"

#include <gtest/gtest.h>

namespace {

TEST(MarkdownProtection, KeepsProtectedConstructsAsAMultiset) {
  struct Case {
    std::string_view before, after;
    bool preserved;
  };
  const Case cases[] = {
      {"Plain text here.", "Entirely different words.", true},
      // Links: moving one or rewording its text keeps it; dropping, retargeting or copying it does not.
      {"See [docs](https://a.example) now. Later.", "Later. Now see [docs](https://a.example).", true},
      {"See [docs](https://a.example).", "See [the manual](https://a.example).", true},
      {"See [docs](https://a.example).", "See docs.", false},
      {"See [docs](https://a.example).", "See [docs](https://b.example).", false},
      {"See [docs](https://a.example).", "See [docs](https://a.example) and [docs](https://a.example).", false},
      {"See [docs](u).", "See [docs](u \"\").", false},  // an empty title is not an absent one
      {"See [docs][ref].\n\n[ref]: https://a.example\n", "Read [docs][ref].\n\n[ref]: https://a.example\n", true},
      {"See [docs][ref].\n\n[ref]: https://a.example\n", "See [docs][ref].\n\n[ref]: https://b.example\n", false},
      // Code: a fenced block's content or info string, an inline span.
      {"Run this:\n\n```sh\nls -l\n```\n\nIt lists files.", "Run the following:\n\n```sh\nls -l\n```\n\nIt lists.",
       true},
      {"Run:\n\n```sh\nls -l\n```\n", "Run:\n\n```sh\nls -la\n```\n", false},
      {"Run:\n\n```sh\nls -l\n```\n", "Run:\n\n```bash\nls -l\n```\n", false},
      {"Call `run()` first.", "First call `run()`.", true},
      {"Call `run()` first.", "Call `start()` first.", false},
      // Images, HTML, footnotes, front matter.
      {"![A cat](cat.png)", "![A dog](cat.png)", false},
      {"Some <b>bold</b> text.", "Some <i>bold</i> text.", false},
      {"Text[^1].\n\n[^1]: A note.\n", "Text[^2].\n\n[^2]: A note.\n", false},
      {"---\ntitle: A\n---\nBody.", "---\ntitle: B\n---\nBody.", false},
      {"---\ntitle: A\n---\nBody.", "---\ntitle: A\n---\nNew body.", true},
  };
  for (const Case& c : cases) {
    // An empty optional means the rewrite is accepted, so the negated has_value() is what must
    // match preserved.
    const auto refusal = rewrite::preserve_markdown(c.before, c.after);
    EXPECT_EQ(!refusal.has_value(), c.preserved) << c.before << " -> " << c.after;
    if (refusal) {
      // The refusal does not say which construct changed. The suggest and validation tests expect
      // the same sentence, so a new wording has to be changed there too.
      EXPECT_EQ(*refusal, "This suggestion changes code, links or HTML. Try again or edit that part yourself.");
    }
  }
}

TEST(MarkdownProtection, WalksDeeplyNestedTextsWithoutRecursion) {
  // Each '>' opens another block quote, so a walk that called itself once per level would need
  // 50000 nested calls and could exhaust the stack.
  std::string deep(50000, '>');
  deep += " [x](u)";
  EXPECT_EQ(rewrite::preserve_markdown(deep, deep), std::nullopt);
  // Only the link target at the innermost level differs, u against v, so a refusal proves that the
  // walk reaches the bottom.
  EXPECT_TRUE(rewrite::preserve_markdown(deep, std::string(50000, '>') + " [x](v)"));
}

}  // namespace
