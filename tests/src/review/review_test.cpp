/*
 * Drives the Review state machine with made-up times instead of a clock. Observing a changed text,
 * model, term list or permission raises the revision and makes a check due three seconds later;
 * begin hands out a snapshot once that time has come, and complete accepts the result if it
 * belongs to the running revision. The status moves from Waiting to Checking and then to Complete
 * or Failed, with Idle when nothing is to be checked. The last test covers drop_covered, which
 * removes issues that rule findings already account for.
 */
#include "src/review/review.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "src/analysis/result.h"
#include "src/models/local_models.h"
#include "src/review/covered.h"

namespace {

using namespace std::chrono_literals;
using review::Category;
using review::Issue;
using review::Review;
using review::Status;

// An arbitrary starting point; the tests use only offsets from it.
const ui::Instant T0{};

// A review told the texts as the window tells them: each content by its number, copied only when a check begins.
struct Reviewed : Review {
  // Gives equal texts equal numbers, starting at 1, so returning to an earlier text also returns
  // to its earlier number.
  std::map<std::string, std::uint64_t, std::less<>> numbers;
  std::string text;

  // Returns what observe returns: true if something relevant changed. The text is kept so that
  // start can hand over the same content under the same number.
  bool see(std::string_view now_text, const models::LocalModel* model, std::span<const std::string> terms,
           bool enabled_now, ui::Instant now) {
    text = now_text;
    const std::uint64_t number = numbers.try_emplace(text, numbers.size() + 1).first->second;
    return observe(number, text, model, terms, enabled_now, now);
  }
  // Needs an earlier call to see, because at throws for a text that has no number yet.
  std::optional<review::Snapshot> start(uint64_t for_revision, ui::Instant now) {
    return begin(for_revision, now, numbers.at(text), text);
  }
};

// The mark becomes the first byte of the fingerprint. Issues with equal marks therefore count as
// the same issue when one is ignored, whatever their ranges are.
Issue issue(std::size_t start, std::size_t end, uint8_t mark = 0) {
  digest::Sha256 fingerprint{};
  fingerprint[0] = mark;
  return {"Reason.", {start, end}, fingerprint, Category::Grammar};
}

// The first text is due at T0 + 3s. The edit at T0 + 2s moves that to T0 + 5s and raises the
// revision to 2, so a start for revision 1 is refused even at the right time, and one for revision
// 2 is refused a second early. The due time itself is late enough.
TEST(Review, AChangeMakesACheckDueAfterThePause) {
  Reviewed review;
  EXPECT_EQ(review.label(), std::nullopt);
  ASSERT_TRUE(review.see("Its late.", nullptr, {}, true, T0));
  EXPECT_EQ(review.status, Status::Waiting);
  EXPECT_EQ(review.label(), "AI checks after a pause");
  // Typing on restarts the pause; the task of the earlier revision starts nothing.
  ASSERT_TRUE(review.see("Its late!", nullptr, {}, true, T0 + 2s));
  EXPECT_EQ(review.revision, 2u);
  EXPECT_EQ(review.start(1, T0 + 5s), std::nullopt);
  EXPECT_EQ(review.start(2, T0 + 4s), std::nullopt);
  EXPECT_EQ(review.label(), "AI checks after a pause");
  const auto snapshot = review.start(2, T0 + 5s);
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->text, "Its late!");
  EXPECT_EQ(review.status, Status::Checking);
  EXPECT_EQ(review.label(), "Checking writing\u2026");
  EXPECT_EQ(review.start(2, T0 + 6s), std::nullopt);  // started once
}

// Uses Review directly, since Reviewed keeps number and text in step and this test needs them to
// disagree.
TEST(Review, TheTextIsCopiedWhenTheCheckBeginsAndOnlyTheTextObserved) {
  Review review;
  const std::vector<std::string> terms{"GitHub"};
  ASSERT_TRUE(review.observe(1, "Its late.", nullptr, terms, true, T0));
  // The same content under its number changes nothing, whatever text view is handed over with it.
  EXPECT_FALSE(review.observe(1, "", nullptr, terms, true, T0 + 1s));
  EXPECT_EQ(review.revision, 1u);
  // Still counted from the first observation. If an unchanged text pushed the time back, repeated
  // analyses could hold off the check for good.
  EXPECT_EQ(review.due, T0 + 3s);
  // A text that is not the content observed is never checked: the check waits for the next observation.
  EXPECT_EQ(review.begin(1, T0 + 3s, 2, "Its late!"), std::nullopt);
  // A refused begin leaves the check waiting, so the next call with the right content can still
  // start it.
  EXPECT_EQ(review.status, Status::Waiting);
  const auto snapshot = review.begin(1, T0 + 3s, 1, "Its late.");
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->text, "Its late.");
  EXPECT_EQ(snapshot->terms, terms);
  EXPECT_EQ(snapshot->model, nullptr);
}

// Walks one review through a series of observations, each differing from the last in at most one
// respect. A relevant change clears the issues and starts a new pause; an unchanged observation
// leaves everything alone.
TEST(Review, OnlyAChangeOfTextModelTermsOrPermissionCounts) {
  Reviewed review;
  const std::vector<std::string> terms{"GitHub"};
  ASSERT_TRUE(review.see("Its late.", &models::MODELS[0], terms, true, T0));
  ASSERT_TRUE(review.start(1, T0 + 3s));
  review.complete(1, std::vector<Issue>{issue(0, 3)});
  // An analysis after a selection change: nothing differs, so the issues and the status stay.
  EXPECT_FALSE(review.see("Its late.", &models::MODELS[0], terms, true, T0 + 10s));
  EXPECT_EQ(review.issues.size(), 1u);
  EXPECT_EQ(review.label(), "AI check complete \u00b7 1 suggestion");
  // A copy of the same catalogue row is the same model.
  const models::LocalModel row = models::MODELS[0];
  EXPECT_FALSE(review.see("Its late.", &row, terms, true, T0 + 11s));
  EXPECT_TRUE(review.see("Its late.", &models::MODELS[1], terms, true, T0 + 12s));
  EXPECT_TRUE(review.issues.empty());
  EXPECT_TRUE(review.see("Its late.", &models::MODELS[1], {}, true, T0 + 13s));
  EXPECT_TRUE(review.see("Its late.", nullptr, {}, true, T0 + 14s));
  EXPECT_FALSE(review.see("Its late.", nullptr, {}, true, T0 + 15s));
  // Three seconds after the change at T0 + 14s; the unchanged observation at T0 + 15s did not
  // extend it.
  EXPECT_EQ(review.due, T0 + 17s);
  // Checks switched off (settings, onboarding, writing mode, an open suggestion): no status line, nothing due.
  EXPECT_TRUE(review.see("Its late.", nullptr, {}, false, T0 + 16s));
  EXPECT_EQ(review.status, Status::Idle);
  EXPECT_EQ(review.due, std::nullopt);
  EXPECT_EQ(review.label(), std::nullopt);
  // Permission counts as an input like the others: switching it back on makes the same text due
  // again.
  EXPECT_TRUE(review.see("Its late.", nullptr, {}, true, T0 + 17s));
  EXPECT_EQ(review.status, Status::Waiting);
  // A text without a letter or digit is never checked.
  EXPECT_TRUE(review.see("--- !!! ...", nullptr, {}, true, T0 + 18s));
  EXPECT_EQ(review.status, Status::Idle);
  // Given the current revision and far more than the pause, it still does not start, so the
  // refusal comes from the text and not from the timing.
  EXPECT_EQ(review.start(review.revision, T0 + 30s), std::nullopt);
}

// A result may arrive at any time, so complete ignores it unless a check is running and the
// revision matches. That keeps ranges computed for an older text from being applied to the new
// one.
TEST(Review, CompleteTakesOnlyTheResultOfTheRunningCheck) {
  Reviewed review;
  review.see("Its late. Its cold.", nullptr, {}, true, T0);
  review.complete(1, std::vector<Issue>{issue(0, 3)});  // not started yet
  EXPECT_EQ(review.status, Status::Waiting);
  ASSERT_TRUE(review.start(1, T0 + 3s));
  // An edit during a running check puts the review back to Waiting under revision 2, due at T0 +
  // 7s. The result for revision 1 then has nowhere to go.
  review.see("Its late. Its cold!", nullptr, {}, true, T0 + 4s);
  review.complete(1, std::vector<Issue>{issue(0, 3)});  // for the older text
  EXPECT_EQ(review.status, Status::Waiting);
  EXPECT_TRUE(review.issues.empty());
  ASSERT_TRUE(review.start(2, T0 + 7s));
  review.complete(2, std::vector<Issue>{});
  EXPECT_EQ(review.label(), "AI check complete \u00b7 0 suggestions");
  // The first result ended the check, so a second one for the same revision is ignored and the
  // list stays empty.
  review.complete(2, std::vector<Issue>{issue(0, 3)});  // only once
  EXPECT_TRUE(review.issues.empty());
}

// A failure message is cut to 180 characters, not counting the "AI check: " in front. Of 170 x and
// 130 y, all the x and 10 y remain. The accented message is cut after 180 two-byte characters,
// which is byte 360; counting bytes would keep only 90 of them.
TEST(Review, LabelsTheOutcome) {
  const std::string long_message = std::string(170, 'x') + std::string(130, 'y');
  std::string accented_message;
  for (int i = 0; i < 200; ++i) accented_message += "\u00e9";
  struct Case {
    std::string name;
    std::expected<std::vector<Issue>, std::string> result;
    std::string label;
  };
  const std::vector<Case> cases{
      {"none", std::vector<Issue>{}, "AI check complete \u00b7 0 suggestions"},
      {"one", std::vector<Issue>{issue(0, 3)}, "AI check complete \u00b7 1 suggestion"},
      {"two", std::vector<Issue>{issue(0, 3), issue(4, 8, 1)}, "AI check complete \u00b7 2 suggestions"},
      {"a short failure", std::unexpected(std::string("Stopped.")), "AI check: Stopped."},
      {"300 characters", std::unexpected(long_message), "AI check: " + std::string(170, 'x') + std::string(10, 'y')},
      {"180 characters, not bytes", std::unexpected(accented_message), "AI check: " + accented_message.substr(0, 360)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reviewed review;
    review.see("Its late.", nullptr, {}, true, T0);
    ASSERT_TRUE(review.start(1, T0 + 3s));
    review.complete(1, c.result);
    EXPECT_EQ(review.label(), c.label);
    EXPECT_EQ(review.status, c.result ? Status::Complete : Status::Failed);
  }
}

// Ignoring works by fingerprint and outlasts the check in which it happened: it removes matching
// issues from the current list and filters them out of later results.
TEST(Review, IgnoredIssuesStayHidden) {
  Reviewed review;
  review.see("Its late. Its cold.", nullptr, {}, true, T0);
  ASSERT_TRUE(review.start(1, T0 + 3s));
  // The issue with mark 1 is present twice, so ignoring it has to remove every match and not just
  // the first.
  review.complete(1, std::vector<Issue>{issue(0, 3, 1), issue(10, 13, 2), issue(0, 3, 1)});
  review.ignore(issue(0, 3, 1).fingerprint);
  EXPECT_EQ(review.issues, std::vector<Issue>{issue(10, 13, 2)});
  // Another paragraph changed: the same issue, found again, is not shown again.
  review.see("Its late. Its cold.\n\nMore.", nullptr, {}, true, T0 + 5s);
  ASSERT_TRUE(review.start(2, T0 + 8s));
  review.complete(2, std::vector<Issue>{issue(0, 3, 1), issue(10, 13, 2)});
  EXPECT_EQ(review.issues, std::vector<Issue>{issue(10, 13, 2)});
  // The label counts the issues left after filtering, not the two that the check returned.
  EXPECT_EQ(review.label(), "AI check complete \u00b7 1 suggestion");
}

// A finding covers an issue if its range contains the whole issue and its kind qualifies. A term,
// a long paragraph or leftover text qualifies without a fix, a passive only with one, and an
// adverb not even then.
TEST(Review, RuleFindingsCoverIssuesByKind) {
  const auto finding = [](analysis::Kind kind, std::size_t start, std::size_t end, bool fix) {
    analysis::Finding found;
    found.kind = kind;
    found.range = {start, end};
    if (fix) found.fix = analysis::Fix{};
    return found;
  };
  struct Case {
    std::string name;
    analysis::Finding finding;
    bool covered;
    analysis::FindingsMoved moved{};  // where the finding stands
  };
  using analysis::Kind;
  // Each finding is tried against the issue at 5..8. A term at 6..10 overlaps it but misses byte
  // 5, so the issue stays. In the last two rows the moved argument decides where the finding
  // stands: 0..5 then covers the issue, and 0..10, which would contain it, does not.
  const std::vector<Case> cases{
      {"a term", finding(Kind::Term, 0, 10, false), true},
      {"a long paragraph", finding(Kind::LongParagraph, 0, 15, false), true},
      {"leftover text", finding(Kind::LeftoverText, 5, 8, false), true},
      {"an adverb, even with a fix", finding(Kind::Adverb, 0, 10, true), false},
      {"a passive with a fix", finding(Kind::PassiveVoice, 0, 10, true), true},
      {"a passive without one", finding(Kind::PassiveVoice, 0, 10, false), false},
      {"a term that only overlaps", finding(Kind::Term, 6, 10, false), false},
      {"a term held apart, standing over the issue", finding(Kind::Term, 0, 5, false), true, {{{0, 3}}, 1}},
      {"a term held apart, away from the issue it holds", finding(Kind::Term, 0, 10, false), false, {{{0, 30}}, 1}},
  };
  // Leaves fix empty and fills only the list of choices, so the two ways of offering a fix are
  // tested apart.
  analysis::Finding with_choices = finding(Kind::Qualifier, 5, 8, false);
  with_choices.fixes.push_back(analysis::Fix{});
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    // The second issue, at 20..30, lies outside every finding in the table and has to survive each
    // case.
    std::vector<Issue> issues{issue(5, 8, 1), issue(20, 30, 2)};
    const std::vector<analysis::Finding> findings{c.finding};
    review::drop_covered(issues, findings, c.moved);
    std::vector<Issue> expected{issue(20, 30, 2)};
    if (!c.covered) expected.insert(expected.begin(), issue(5, 8, 1));
    EXPECT_EQ(issues, expected);
  }
  std::vector<Issue> issues{issue(5, 8, 1)};
  review::drop_covered(issues, std::vector{with_choices}, {});
  EXPECT_TRUE(issues.empty());  // a list of fix choices is a fix too
}

}  // namespace
