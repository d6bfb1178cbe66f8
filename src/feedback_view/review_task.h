#pragma once
// The writing review's side in the views: the handle of the running check, which cancels it when dropped, and
// the way a check runs (the model, or a test's script).

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/review/issue.h"
#include "ui/task.h"

namespace models {
class Cancellation;
}
namespace ui {
class App;
}

namespace feedback_view {

using CheckResult = std::expected<std::vector<review::Issue>, std::string>;

// How a check runs, kept in the app's globals: `review::check` on the model unless a test sets its own.
// Called on a background thread.
struct Checker {
  std::function<CheckResult(const review::Snapshot&, const models::Cancellation&)> run;
};
// The app's checker, given the model's check first if no one set one.
Checker& checker(ui::App& app);

// The running check: the UI task that waits, starts the check and takes its result, and the cancellation it shares
// with the check on the background thread.
struct ReviewTask {
  ui::Task<void> task;
  std::shared_ptr<models::Cancellation> cancellation;

  ReviewTask(ui::Task<void> task, std::shared_ptr<models::Cancellation> cancellation);
  ReviewTask(const ReviewTask&) = delete;
  ReviewTask& operator=(const ReviewTask&) = delete;
  // Cancels the check (its flag, then a running generation of the system model) before the task is dropped.
  ~ReviewTask();
};

}  // namespace feedback_view
