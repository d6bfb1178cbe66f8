/*
 * Checks which language configuration a layout mode reports and how a code editor drives its
 * syntax highlighter. The first test builds layout modes directly. The second runs a whole editor
 * with a counting highlighter, whose factory is called when text first needs it, and follows the
 * edits through single updates, a batch and a reset.
 */
#include "base/input/state/layout_mode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/input/state/layout_mode_input.h"
#include "tests/support/input_harness.h"

namespace {

using base::input::language::EditorLanguage;
using base::input::language::LanguageConfig;
using base::input::mode::LayoutMode;

TEST(LayoutMode, PlainLayoutsHaveNoLanguageAndTheLastRegisteredNameWins) {
  for (const LayoutMode& layout : {LayoutMode(), LayoutMode(base::input::mode::AutoGrow{1, 1, 5})}) {
    EXPECT_EQ(layout.language_config(), nullptr);
    EXPECT_EQ(layout.syntax_context_at(rope::Rope("abc"), 1), 0);
  }

  EditorLanguage language{"MARKDOWN", {}};
  auto first = std::make_shared<const LanguageConfig>();
  auto second = std::make_shared<const LanguageConfig>();
  // The two names differ only in case and both match "MARKDOWN", so the later entry has to win.
  language.languages.settings().languages = {{"Markdown", first}, {"markdown", second}};
  EXPECT_EQ(LayoutMode::code_editor(language).language_config(), second);

  EditorLanguage unregistered{"rust", {}};
  EXPECT_EQ(LayoutMode::code_editor(unregistered).language_config()->brackets.size(), 3u)
      << "the provider's default configuration";
}

// Counts what the editor tells it.
class CountingHighlighter : public base::input::mode::SyntaxHighlighter {
 public:
  // The edits and the batch count live in the test, not here, so they survive when the reset
  // discards a highlighter and its successor adds to the same totals.
  CountingHighlighter(std::vector<base::input::rope_ext::InputEdit>& edits, int& batches)
      : edits_(edits), batches_(batches) {}
  void update(std::optional<base::input::rope_ext::InputEdit> edit, const rope::Rope&, bool, ui::Window&,
              ui::App&) override {
    edits_.push_back(*edit);
  }
  // Counts the call once however many edits it carries, which lets the test tell one batch of two
  // from two single updates.
  void update_batch(const std::vector<std::pair<base::input::rope_ext::InputEdit, rope::Rope>>& edits, bool,
                    ui::Window&, ui::App&) override {
    for (const auto& [edit, text] : edits) edits_.push_back(edit);
    ++batches_;
  }
  std::vector<base::input::display_map::LineRange> fold_candidates_in(std::size_t, std::size_t,
                                                                      const rope::Rope&) override {
    return {};
  }

 private:
  std::vector<base::input::rope_ext::InputEdit>& edits_;
  int& batches_;
};

TEST(LayoutMode, TheEditorBuildsItsHighlighterOnFirstUseAndFeedsItEveryEdit) {
  input_test::EditorHarness h;
  std::vector<base::input::rope_ext::InputEdit> edits;
  int made = 0;
  int batches = 0;
  h.update([&](auto& s, auto&) {
    // Installed before any text is set, so the first change already finds a factory to call.
    s.mode.code_editor()->highlighter_factory =
        std::make_shared<const base::input::mode::HighlighterFactory>([&](std::string_view) {
          ++made;
          return std::make_unique<CountingHighlighter>(edits, batches);
        });
  });
  h.set_text("ab\ncd");
  h.update([&](auto& s, auto& cx) { s.replace_text_in_ranges({{{4, 5}, "xyz"}}, h.window, cx); });
  EXPECT_EQ(made, 1);
  ASSERT_EQ(edits.size(), 2u);
  // Replacing the "d" at 4 to 5 with three bytes ends at 4 + 3 = 7. The second line starts at byte
  // 3, so that end is row 1, column 4.
  EXPECT_EQ(edits[1].start, 4u);
  EXPECT_EQ(edits[1].old_end, 5u);
  EXPECT_EQ(edits[1].new_end, 7u);
  EXPECT_EQ(edits[1].new_end_point, (rope::Point{1, 4}));

  // The edits of one batch arrive in one call, in the order they were applied (from the end of the text).
  h.update([&](auto& s, auto& cx) { s.replace_text_in_ranges({{{0, 0}, "<"}, {{7, 7}, ">"}}, h.window, cx); });
  // Still one in total, since the earlier replacement of a single range went through update().
  EXPECT_EQ(batches, 1);
  ASSERT_EQ(edits.size(), 4u);
  // The insertion at 7, the end of "ab\ncxyz", goes first, so it cannot shift the offset of the
  // one at 0.
  EXPECT_EQ(edits[2].start, 7u);
  EXPECT_EQ(edits[3].start, 0u);

  // Every edit drops the diagnostics until the language features deliver new ones.
  h.update(
      [](auto& s, auto&) { s.mode.code_editor()->diagnostics.insert({base::input::diagnostics::DiagnosticEntry{}}); });
  ASSERT_FALSE(h.state().mode.code_editor()->diagnostics.empty());

  // The reset drops the highlighter but keeps the factory, so the next edit can build another.
  h.update([](auto& s, auto& cx) { base::input::state::reset_highlighter(s, cx); });
  EXPECT_FALSE(h.state().mode.code_editor()->highlighter->has_highlighter());
  h.update([&](auto& s, auto& cx) { s.replace_text_in_ranges({{{0, 0}, "!"}}, h.window, cx); });
  EXPECT_EQ(made, 2) << "a fresh highlighter after the reset";
  EXPECT_TRUE(h.state().mode.code_editor()->diagnostics.empty());
}

}  // namespace
