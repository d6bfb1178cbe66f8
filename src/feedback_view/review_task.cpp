/*
 * Cancels a running check when its handle is dropped, and gives the app's checker the model's
 * check when it is asked for and has none.
 */
#include "src/feedback_view/review_task.h"

#include <utility>

#include "bridge/keldo_bridge.h"
#include "src/models/cancellation.h"
#include "src/review/check.h"
#include "src/rewrite/suggest.h"
#include "ui/app.h"

namespace feedback_view {

ReviewTask::ReviewTask(ui::Task<void> task, std::shared_ptr<models::Cancellation> cancellation)
    : task(std::move(task)), cancellation(std::move(cancellation)) {}

ReviewTask::~ReviewTask() {
  if (cancellation) {
    cancellation->cancel();
    keldo_apple_cancel(cancellation->id());
  }
  cancellation.reset();
  task = ui::Task<void>();
}

Checker& checker(ui::App& app) {
  Checker& found = app.default_global<Checker>();
  // Only an empty `run` is filled, so a check that was set earlier survives later calls.
  if (!found.run) {
    found.run = [](const review::Snapshot& snapshot, const models::Cancellation& cancellation) {
      return review::check(snapshot, cancellation, rewrite::final_text);
    };
  }
  return found;
}

}  // namespace feedback_view
