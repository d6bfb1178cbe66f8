#include <gtest/gtest.h>

#include "base/input/editing/text_input_client.h"
#include "base/input/state/state.h"
#include "src/editing/request.h"
#include "src/editing_view/editing_view.h"
#include "src/feedback_view/review_task.h"
#include "src/models/cancellation.h"
#include "src/review/covered.h"
#include "src/review/review.h"
#include "src/window/document_marks.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "ui/context.h"
#include "ui/window.h"

namespace {

using namespace std::chrono_literals;
using base::input::decorations::RangeDecoration;
using review::Issue;
using shell_test::Shell;
using window::KeldoWriter;

constexpr const char* SETTINGS = R"({"onboarding_complete": true})";

// A check that reports "late" in every text that holds it, and counts its runs.
struct ScriptedCheck {
  int runs = 0;
  std::function<void(const models::Cancellation&)> during;

  void install(Shell& shell) {
    shell.cx.app().set_global(
        feedback_view::Checker{[this](const review::Snapshot& snapshot, const models::Cancellation& cancellation) {
          ++runs;
          if (during) during(cancellation);
          feedback_view::CheckResult issues = std::vector<Issue>{};
          if (const std::size_t at = snapshot.text.find("late"); at != std::string::npos) {
            issues->push_back({"Use \u201clate\u201d with care.", {at, at + 4}, {static_cast<uint8_t>(at)}, {}});
          }
          return issues;
        }});
  }
};

std::optional<std::string> label(Shell& shell) { return shell.view().review->label(); }

TEST(ReviewSchedule, ACheckRunsThreeSecondsAfterTheLastChange) {
  Shell shell({"Georgia"}, SETTINGS);
  ScriptedCheck check;
  check.install(shell);
  shell.set_text("Its late.");
  EXPECT_EQ(label(shell), "AI checks after a pause");
  shell.cx.advance_clock(2s);
  shell.set_text("Its late now.");  // restarts the pause
  shell.cx.advance_clock(2900ms);
  EXPECT_EQ(check.runs, 0);
  EXPECT_EQ(label(shell), "AI checks after a pause");
  shell.cx.advance_clock(100ms);
  EXPECT_EQ(check.runs, 1);
  EXPECT_EQ(label(shell), "AI check complete \u00b7 1 suggestion");
  const auto marks = shell.entries(shell.view().marks().review_marks);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0], (RangeDecoration{{4, 8}, shell.view().theme.mark_review, false}));

  // An analysis that changes nothing (a selection moved) keeps the issues and starts nothing.
  shell.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.apply_person(v.person, shell.window, cx); });
  shell.cx.advance_clock(5s);
  EXPECT_EQ(check.runs, 1);
  EXPECT_EQ(shell.entries(shell.view().marks().review_marks).size(), 1u);

  // Ignore: the issue goes, and the same issue found again stays hidden.
  shell.update(
      [&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.ignore_review_issue(v.review->issues[0].fingerprint, cx); });
  EXPECT_TRUE(shell.entries(shell.view().marks().review_marks).empty());
  shell.set_text("Its late now!");
  shell.cx.advance_clock(3s);
  EXPECT_EQ(check.runs, 2);
  EXPECT_EQ(label(shell), "AI check complete \u00b7 0 suggestions");
}

TEST(ReviewSchedule, TypingCancelsARunningCheckAndItsResultIsDropped) {
  Shell shell({"Georgia"}, SETTINGS);
  ScriptedCheck check;
  check.install(shell);
  bool cancelled = false;
  check.during = [&](const models::Cancellation& cancellation) {
    if (check.runs > 1) return;
    EXPECT_EQ(label(shell), "Checking writing\u2026");
    shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.replace_text_in_ranges({{{0, e.text.len()}, "Its later."}}, shell.window, c);
    });
    cancelled = cancellation.cancelled();
  };
  shell.set_text("Its late.");
  shell.cx.advance_clock(3s);
  EXPECT_EQ(check.runs, 1);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(label(shell), "AI checks after a pause");  // the old result never arrived
  EXPECT_TRUE(shell.entries(shell.view().marks().review_marks).empty());
  shell.cx.advance_clock(3s);
  EXPECT_EQ(check.runs, 2);
  EXPECT_EQ(label(shell), "AI check complete \u00b7 1 suggestion");
}

TEST(ReviewSchedule, SettingsAndModesSwitchChecksOff) {
  {
    SCOPED_TRACE("automatic checks off");
    Shell shell({"Georgia"}, R"({"onboarding_complete": true, "automatic_feedback": false})");
    ScriptedCheck check;
    check.install(shell);
    shell.set_text("Its late.");
    shell.cx.advance_clock(5s);
    EXPECT_EQ(check.runs, 0);
    EXPECT_EQ(label(shell), std::nullopt);
  }
  {
    SCOPED_TRACE("onboarding");
    Shell shell({"Georgia"}, std::nullopt);  // a first run, with no settings file
    ScriptedCheck check;
    check.install(shell);
    shell.set_text("Its late.");
    shell.cx.advance_clock(5s);
    EXPECT_EQ(check.runs, 0);
  }
  {
    SCOPED_TRACE("writing mode, and no letters");
    Shell shell({"Georgia"}, SETTINGS);
    ScriptedCheck check;
    check.install(shell);
    shell.set_text("Its late.");
    shell.cx.advance_clock(3s);
    ASSERT_EQ(shell.entries(shell.view().marks().review_marks).size(), 1u);
    const auto writing_mode = [&](bool on) {
      shell.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) {
        v.writing_mode = on;
        v.apply_person(v.person, shell.window, cx);  // analyses the text again
      });
    };
    writing_mode(true);
    EXPECT_TRUE(shell.entries(shell.view().marks().review_marks).empty());
    EXPECT_EQ(label(shell), std::nullopt);
    shell.cx.advance_clock(5s);
    EXPECT_EQ(check.runs, 1);
    writing_mode(false);
    EXPECT_EQ(label(shell), "AI checks after a pause");
    shell.cx.advance_clock(3s);
    EXPECT_EQ(check.runs, 2);
    shell.set_text("--- !!! ...");
    EXPECT_EQ(label(shell), std::nullopt);
    shell.cx.advance_clock(5s);
    EXPECT_EQ(check.runs, 2);
  }
}

TEST(ReviewSchedule, FixItAsksTheModelWhileTheIssueBelongsToTheTextAndChecksWaitForThePanel) {
  Shell shell({"Georgia"}, SETTINGS);
  ScriptedCheck check;
  check.install(shell);
  std::vector<editing::EditKind> asked;
  editing_view::Suggester suggester;
  suggester.suggest = [&](const editing::Request& request, const models::Cancellation&,
                          const rewrite::OnText&) -> std::expected<rewrite::Suggested, std::string> {
    asked.push_back(request.kind);
    return rewrite::Suggested{.text = "It's late.", .synonyms = {}};
  };
  shell.cx.app().set_global(std::move(suggester));
  shell.set_text("Its late.");
  shell.cx.advance_clock(3s);
  ASSERT_EQ(shell.view().review->issues.size(), 1u);
  const Issue issue = shell.view().review->issues[0];
  const auto fix = [&] {
    shell.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.fix_writing_issue(issue, shell.window, cx); });
  };

  const auto edit = [&]() -> const editing_view::EditingView& { return shell.view().editing().read(shell.cx.app()); };
  fix();
  ASSERT_TRUE(edit().rewrite);
  EXPECT_EQ(edit().rewrite->source.range, (keldo_text::ByteRange{0, 9}));  // the issue's sentence
  EXPECT_EQ(asked, std::vector{editing::EditKind::FixWritingIssue});
  // No check runs while the panel is open; closing it makes one due again.
  EXPECT_EQ(label(shell), std::nullopt);
  shell.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) {
    v.editing().update(cx.app(),
                       [](editing_view::EditingView& e, editing_view::EditingView::Cx& ec) { e.close_rewrite(ec); });
  });
  EXPECT_EQ(label(shell), "AI checks after a pause");
  shell.cx.advance_clock(3s);
  EXPECT_EQ(check.runs, 2);

  // An issue of an older text is never sent.
  shell.set_text("Its late, very late.");
  fix();
  EXPECT_FALSE(edit().rewrite);
  EXPECT_EQ(asked.size(), 1u);
}

// The review-issue card hangs under the caret, 340 wide and inside the editor, wherever the caret stands in a long
// issue: also when the issue's start is scrolled out of view.
TEST(ReviewSchedule, TheIssueCardHangsUnderTheCaretEvenWhenTheIssueStartsOutOfView) {
  Shell shell({"Georgia"}, SETTINGS);
  shell.cx.app().set_global(feedback_view::Checker{
      [](const review::Snapshot& snapshot, const models::Cancellation&) -> feedback_view::CheckResult {
        const std::size_t end = snapshot.text.size();
        return std::vector<Issue>{{"This whole passage rambles.", {0, end}, {1}, {}}};
      }});
  std::string text;
  for (int i = 0; i < 90; ++i) text += "Note" + std::to_string(i) + " stays put" + std::string(i % 7 * 9, 'x') + ".\n";
  text += "Last";
  shell.set_text(text);
  shell.cx.advance_clock(3s);
  ASSERT_EQ(shell.view().review->issues.size(), 1u);

  // The caret at `caret`, the text scrolled by `scroll` pixels (down when negative).
  const auto card_at = [&](std::size_t caret, float scroll) {
    shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.set_selected_range({caret, caret}, c);
    });
    shell.draw();
    shell.cx.simulate_event(shell.window,
                            ui::ScrollWheelEvent{{300, 300}, {ui::ScrollDelta::Unit::Pixels, {0, scroll}}, {}});
    shell.draw();
    shell.draw();  // the card is placed from the editor's last layout
    return std::pair(base::input::state::range_to_bounds(shell.editor(), {caret, caret}),
                     shell.find("fix-writing-issue"));
  };
  // At the end of the text the first lines are scrolled away.
  const auto [caret, button] = card_at(text.size(), -100000);
  ASSERT_TRUE(caret);
  // The last of 90 lines of 33 px stands in the window: the first lines, and the issue's start, are scrolled away.
  EXPECT_LT(caret->origin.y + caret->size.height, shell.window.viewport_size().height);
  EXPECT_GT(90 * 33, 2 * shell.window.viewport_size().height);
  ASSERT_TRUE(button) << "no card although the caret is inside the issue";
  EXPECT_GT(button->origin.y, caret->origin.y + caret->size.height);
  EXPECT_LT(button->origin.y, caret->origin.y + caret->size.height + 80);
  const float inset = button->origin.x - caret->origin.x;  // the card's padding
  EXPECT_GE(inset, 0);
  EXPECT_LT(inset, 40);

  // Near the editor's right edge the 340 wide card ends at that edge.
  const std::size_t long_line = text.find("Note6 ");
  const std::size_t line_end = text.find('\n', long_line);
  const auto [right_caret, right_button] = card_at(line_end, 100000);
  ASSERT_TRUE(right_caret && right_button);
  const ui::Bounds editor = *shell.editor().last_bounds;
  ASSERT_GT(right_caret->origin.x, editor.origin.x + editor.size.width - 340);
  EXPECT_FLOAT_EQ(right_button->origin.x - (editor.origin.x + editor.size.width - 340), inset);
}

}  // namespace

namespace {

TEST(ReviewSchedule, DroppingTheTaskCancelsItsCheck) {
  auto cancellation = std::make_shared<models::Cancellation>();
  {
    feedback_view::ReviewTask task(ui::Task<void>(), cancellation);
    EXPECT_FALSE(cancellation->cancelled());
  }
  EXPECT_TRUE(cancellation->cancelled());
  EXPECT_EQ(cancellation.use_count(), 1);  // the task let go of its share
}

// A check that ends while a big paste's analysis is away finds no findings to filter its issues against: once the
// analysis comes back, the issues its findings cover go, as when the check ends after it.
TEST(ReviewSchedule, AnIssueThatAFindingCoversGoesOnceABigPastesAnalysisComesBack) {
  const std::size_t away_bytes = window::away_reading_bytes.exchange(100);
  Shell shell({"Georgia"}, SETTINGS);
  ScriptedCheck check;
  check.install(shell);
  shell_test::HeldReadings held(shell.cx.app());
  // One paragraph so long that it is found at the word where it grows too long, "late".
  std::string text;
  for (int k = 0; k < 80; ++k) text += k == 5 ? "late, the team met again. " : "The team met again today. ";
  shell.set_text(text);
  ASSERT_EQ(held.waiting.size(), 1U);
  shell.cx.advance_clock(3s);
  ASSERT_EQ(check.runs, 1);
  ASSERT_EQ(shell.view().review->issues.size(), 1U);
  held.release(shell);
  const std::size_t late = text.find("late");
  std::vector<Issue> fresh = {{"", {late, late + 4}, {}, {}}};
  shell.view().marks().drop_covered(fresh);
  ASSERT_TRUE(fresh.empty());  // a finding covers the issue
  EXPECT_TRUE(shell.view().review->issues.empty());
  EXPECT_TRUE(shell.entries(shell.view().marks().review_marks).empty());
  window::away_reading_bytes = away_bytes;
}

}  // namespace
