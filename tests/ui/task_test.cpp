/*
 * Drives coroutine tasks through a test context whose clock moves only when told to, and checks
 * start order, cancellation, nesting and results. A test spawns a task, lets it run with
 * run_until_parked or advance_clock, and then compares a shared trace of strings. The task handle
 * owns the coroutine: dropping it cancels the task, unless it was detached.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/test_platform/test_app_context.h"

namespace {

using namespace std::chrono_literals;
using Trace = std::shared_ptr<std::vector<std::string>>;

// Shared ownership lets closures and coroutine locals write to the trace even while the app is
// being torn down.
Trace make_trace() { return std::make_shared<std::vector<std::string>>(); }

// Logs when its coroutine frame is destroyed, so tests see cancellation reach the locals.
struct DropLog {
  Trace trace;
  std::string name;
  // A copy would log a second time, so the tests construct this in place inside the coroutine.
  ~DropLog() { trace->push_back(name + " dropped"); }
};

TEST(Task, SpawnedTaskStartsOnALaterTurnAndTimersFireInDueOrder) {
  ui::TestAppContext cx;
  auto trace = make_trace();
  auto wait_then_log = [&](ui::Duration delay, std::string name) {
    // Captured by value, because the body runs after wait_then_log has returned and its parameters
    // are gone.
    return cx.app().spawn([trace, delay, name](ui::App& app) -> ui::Task<void> {
      trace->push_back(name + " started");
      co_await app.timer(delay);
      trace->push_back(
          name + " at " +
          std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(app.now().time_since_epoch()).count()));
    });
  };
  auto slow = wait_then_log(300ms, "slow");
  auto fast = wait_then_log(150ms, "fast");
  auto tie = wait_then_log(300ms, "tie");
  EXPECT_TRUE(trace->empty()) << "spawn never runs the task inside the call";

  cx.run_until_parked();
  // Each task has logged its start and waits on its timer.
  EXPECT_EQ(trace->size(), 3u);
  cx.advance_clock(299ms);
  EXPECT_EQ(trace->size(), 4u) << "only the 150 ms timer is due";
  // At 300 ms two timers fall due together, and they fire in the order they were made: "slow",
  // then "tie".
  cx.advance_clock(1ms);
  EXPECT_EQ(*trace, (std::vector<std::string>{"slow started", "fast started", "tie started", "fast at 150",
                                              "slow at 300", "tie at 300"}));
  EXPECT_TRUE(slow.is_finished() && fast.is_finished() && tie.is_finished());
}

TEST(Task, DroppingTheHandleCancelsAtTheAwaitAndDestroysLocals) {
  ui::TestAppContext cx;
  auto trace = make_trace();
  std::optional<ui::Task<void>> task = cx.app().spawn([trace](ui::App& app) -> ui::Task<void> {
    DropLog log{trace, "frame"};
    co_await app.timer(100ms);
    trace->push_back("resumed");
  });
  // Needed before the drop: the coroutine must have reached its await for the local to exist and
  // be destroyed.
  cx.run_until_parked();
  task.reset();
  // Checked before the clock moves, so the locals are destroyed by the reset itself.
  EXPECT_EQ(*trace, (std::vector<std::string>{"frame dropped"}));
  cx.advance_clock(1s);
  EXPECT_EQ(trace->size(), 1u) << "a cancelled task never resumes";
}

TEST(Task, ReplacingATaskInASlotCancelsTheOldOne) {
  ui::TestAppContext cx;
  auto trace = make_trace();
  auto log_after = [&](std::string name) {
    return cx.app().spawn([trace, name](ui::App& app) -> ui::Task<void> {
      co_await app.timer(100ms);
      trace->push_back(name);
    });
  };
  ui::Task<void> slot = log_after("first");
  cx.advance_clock(50ms);
  // Assigning over the handle drops the first task at 50 ms, before its timer is due.
  slot = log_after("second");
  // Goes past the due time of both tasks, so the first would have logged had it survived.
  cx.advance_clock(200ms);
  EXPECT_EQ(*trace, (std::vector<std::string>{"second"}));
}

// A task whose own body drops its handle (the blink cursor stores its next step in the slot that holds the
// running task) runs on to its next suspension point and ends there.
TEST(Task, ATaskDroppingItsOwnHandleStopsAtItsNextSuspension) {
  ui::TestAppContext cx;
  auto trace = make_trace();
  // Shared so that the closure can reach the slot that holds its own task. The reset inside the
  // body also breaks the ownership cycle this creates.
  auto slot = std::make_shared<std::optional<ui::Task<void>>>();
  *slot = cx.app().spawn([trace, slot](ui::App& app) -> ui::Task<void> {
    DropLog log{trace, "frame"};
    slot->reset();
    trace->push_back("still running");
    co_await app.timer(10ms);
    trace->push_back("resumed");
  });
  cx.run_until_parked();
  cx.advance_clock(1s);
  // The order shows that the frame outlives the reset and is destroyed at the await, not in the
  // middle of the body.
  EXPECT_EQ(*trace, (std::vector<std::string>{"still running", "frame dropped"}));
}

TEST(Task, DetachedTaskRunsToItsEnd) {
  ui::TestAppContext cx;
  auto trace = make_trace();
  cx.app()
      .spawn([trace](ui::App& app) -> ui::Task<void> {
        co_await app.timer(10ms);
        trace->push_back("done");
      })
      .detach();
  cx.advance_clock(10ms);
  EXPECT_EQ(*trace, (std::vector<std::string>{"done"}));
}

TEST(Task, DetachedTaskStillPendingWhenTheAppEndsIsDestroyed) {
  // Declared outside the block so that it can be read after the context is gone.
  auto trace = make_trace();
  {
    ui::TestAppContext cx;
    cx.app()
        .spawn([trace](ui::App& app) -> ui::Task<void> {
          DropLog log{trace, "frame"};
          co_await app.timer(1h);
        })
        .detach();
    cx.run_until_parked();
  }
  EXPECT_EQ(*trace, (std::vector<std::string>{"frame dropped"}));
}

// The numbers are copied into the coroutine frame, but app is held by reference and must outlive
// the task.
ui::Task<int> add_later(ui::App& app, int a, int b) {
  co_await app.timer(5ms);
  co_return a + b;
}

ui::Task<int> answer_now(int value) { co_return value; }

TEST(Task, TasksThatNeverSuspendFinishOnTheirFirstTurn) {
  ui::TestAppContext cx;
  auto task = cx.app().spawn([](ui::App&) -> ui::Task<int> {
    const int a = co_await answer_now(1);
    const int b = co_await answer_now(2);
    co_return a + b;
  });
  cx.run_until_parked();
  // The result is there without any clock movement, since neither inner task waits.
  EXPECT_EQ(task.take_result(), 3);
}

TEST(Task, AwaitingNestedTasksAndReadyTasks) {
  ui::TestAppContext cx;
  auto task = cx.app().spawn([](ui::App& app) -> ui::Task<int> {
    const int ready = co_await ui::Task<int>::ready(1);
    const int later = co_await add_later(app, ready, 2);
    co_return later * 10;
  });
  cx.run_until_parked();
  // The ready task passes straight through, and the wait is on the 5 ms timer in add_later. The
  // result is then (1 + 2) x 10.
  EXPECT_FALSE(task.is_finished());
  cx.advance_clock(5ms);
  EXPECT_EQ(task.take_result(), 30);
  EXPECT_TRUE(ui::Task<void>().is_finished()) << "an empty slot holds a finished task";
}

TEST(Task, CancellingAnOuterTaskCancelsTheTaskItAwaits) {
  ui::TestAppContext cx;
  auto trace = make_trace();
  auto inner = [trace](ui::App& app) -> ui::Task<void> {
    DropLog log{trace, "inner"};
    co_await app.timer(10ms);
    trace->push_back("inner resumed");
  };
  std::optional<ui::Task<void>> outer =
      cx.app().spawn([inner](ui::App& app) -> ui::Task<void> { co_await inner(app); });
  cx.run_until_parked();
  outer.reset();
  cx.advance_clock(1s);
  EXPECT_EQ(*trace, (std::vector<std::string>{"inner dropped"}));
}

TEST(Task, BackgroundResultComesBackToTheUiThreadAndIsDiscardedAfterADrop) {
  ui::TestAppContext cx;
  auto result = cx.app().spawn([](ui::App& app) -> ui::Task<std::string> {
    std::string text = co_await app.background_executor().spawn([] { return std::string("computed"); });
    co_return text + " and returned";
  });
  // Runs the background job as well as the continuation that receives its text.
  cx.run_until_parked();
  EXPECT_EQ(result.take_result(), "computed and returned");

  bool ran = false;
  // The job writes to a local by reference, so it has to finish before the test returns;
  // run_until_parked below sees to that.
  std::optional<ui::Task<int>> dropped = cx.app().background_executor().spawn([&ran] {
    ran = true;
    return 1;
  });
  dropped.reset();
  cx.run_until_parked();
  EXPECT_TRUE(ran) << "a dropped background job is not interrupted";
}

// Entity-bound tasks come back through a weak handle; a released entity fails them with "entity released".
TEST(Task, EntityTaskUpdatesThroughItsWeakHandle) {
  ui::TestAppContext cx;
  struct Ticker {
    int ticks = 0;
    ui::Task<void> task;
  };
  auto errors = make_trace();
  auto ticker = cx.app().new_entity<Ticker>([&](ui::Context<Ticker>& tcx) {
    Ticker t;
    // The task is stored in the entity it updates, so it holds a weak handle; a strong one would
    // keep the entity alive through its own task.
    t.task = tcx.spawn([errors](ui::WeakEntity<Ticker> self, ui::App& app) -> ui::Task<void> {
      for (int i = 0; i < 3; ++i) {
        co_await app.timer(1s);
        // The handle is tried anew after every wait, because the entity may have been released
        // meanwhile. In that case the callback does not run and the result carries the error.
        auto r = self.update(app, [](Ticker& t, ui::Context<Ticker>&) { ++t.ticks; });
        if (!r) errors->push_back(r.error());
      }
    });
    return t;
  });
  // One advance covers two rounds, including the timer that is started after the first tick.
  cx.advance_clock(2s);
  EXPECT_EQ(ticker.read(cx.app()).ticks, 2);
  // Detach the loop from the entity, then release the entity: the next tick fails cleanly.
  ticker.update(cx.app(), [](Ticker& t, ui::Context<Ticker>&) { std::move(t.task).detach(); });
  { auto drop = std::move(ticker); }
  // The third and last round finds the entity gone, so exactly one error is logged. Without the
  // detach, releasing the entity would have cancelled the task and logged nothing.
  cx.advance_clock(1s);
  EXPECT_EQ(*errors, (std::vector<std::string>{"entity released"}));
}

}  // namespace
