// The writing review in the root view: after every analysis the review observes the text and the settings; a
// change cancels the running check and, when checks are allowed, starts a task that waits out the pause, runs
// the check on the background executor and shows its issues as marks.

#include <utility>

#include "base/input/state/state.h"
#include "src/editing_view/editing_view.h"
#include "src/feedback_view/review_task.h"
#include "src/models/cancellation.h"
#include "src/review/covered.h"
#include "src/review/review.h"
#include "src/window/document_marks.h"
#include "src/window/handler_guards.h"
#include "src/window/keldo_writer.h"
#include "ui/context.h"

namespace window {

// The running check: waits out the pause, runs the check on the background executor and shows its issues.
struct KeldoWriter::ReviewRun {
  static ui::Task<void> run(std::shared_ptr<models::Cancellation> cancellation, uint64_t revision,
                            ui::WeakEntity<KeldoWriter> self, ui::App& app) {
    co_await app.timer(review::PAUSE);
    // Start: the check begins only if nothing changed since this task was made.
    std::optional<review::Snapshot> snapshot;
    feedback_view::Checker run;
    const auto started = self.update(app, [&](KeldoWriter& view, Cx& cx) {
      // The text is copied for the check only now, and only when the marks hold the editor's.
      const window::DocumentMarks& marks = *view.marks_;
      if (marks.text_version == view.editor.read(app).text_version) {
        snapshot = view.review->begin(revision, app.now(), marks.content_version, marks.text.view());
      }
      run = feedback_view::checker(app);
      cx.notify();
    });
    if (!started || !snapshot) co_return;
    // Built outside the co_await expression: GCC 12 mishandles lambda temporaries inside one.
    ui::Task<feedback_view::CheckResult> checking =
        app.background_executor().spawn([taken = std::move(*snapshot), cancellation, check = std::move(run.run)] {
          return check(taken, *cancellation);
        });
    feedback_view::CheckResult result = co_await std::move(checking);
    // Finish: a result for an older revision changes nothing, but the list shown is filtered again all the same.
    (void)self.update(app, [&](KeldoWriter& view, Cx& cx) {
      view.review->complete(revision, std::move(result));
      view.drop_covered_issues(app);
      cx.notify();
    });
  }
};

void KeldoWriter::drop_covered_issues(ui::App& app) {
  marks().drop_covered(review->issues);
  rebuild_review_marks(app);
}

void KeldoWriter::schedule_writing_feedback(Cx& cx) {
  ui::App& app = cx.app();
  if (!review) review = std::make_shared<review::Review>();
  const Editor& state = editor.read(app);
  // The review observes the text the marks follow, known by its content version; while they lag behind the editor,
  // the analysis of the change on its way observes it.
  if (marks_->text_version != state.text_version) {
    rebuild_review_marks(app);
    return;
  }
  const bool allowed =
      person.automatic_feedback && !settings.onboarding && !writing_mode && editing_.read(app).rewrite == nullptr;
  const bool changed = review->observe(marks_->content_version, marks_->text.view(), person.model.local_model(),
                                       person.terms, allowed, app.now());
  running_review_.text_version = state.text_version;
  if (changed) {
    running_review_.task.reset();
    if (review->due) {
      auto cancellation = std::make_shared<models::Cancellation>();
      auto task = cx.spawn([cancellation, revision = review->revision](ui::WeakEntity<KeldoWriter> self, ui::App& app) {
        return ReviewRun::run(cancellation, revision, std::move(self), app);
      });
      running_review_.task = std::make_shared<feedback_view::ReviewTask>(std::move(task), std::move(cancellation));
    }
  }
  rebuild_review_marks(app);
}

void KeldoWriter::rebuild_review_marks(ui::App& app) {
  const bool current = review && review->observed && running_review_.text_version == editor.read(app).text_version;
  std::vector<base::input::decorations::RangeDecoration> issue_marks;
  if (review) {
    for (const auto& range : window::review_mark_ranges(review->issues, writing_mode, current)) {
      issue_marks.push_back({range, theme.mark_review, false});
    }
  }
  marks_->review_marks.set(std::move(issue_marks), app);
}

void KeldoWriter::ignore_review_issue(const digest::Sha256& fingerprint, Cx& cx) {
  if (!review) return;
  review->ignore(fingerprint);
  rebuild_review_marks(cx.app());
  cx.notify();
}

}  // namespace window
