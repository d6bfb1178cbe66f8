/*
 * Tests the unbounded channel between senders and a receiver read on the foreground executor. A
 * test sends, lets the executor run until it is parked, and then looks at what the draining task
 * has collected. That task's loop ends when next() yields no item, which happens once the last
 * sender is gone and the queue is empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "ui/test_platform/test_app_context.h"

namespace {

// A foreground task that drains the receiver into `out` and records the end.
ui::Task<void> drain(ui::Receiver<int> rx, std::shared_ptr<std::vector<int>> out, std::shared_ptr<bool> ended) {
  while (auto item = co_await rx.next()) out->push_back(*item);
  *ended = true;
}

// A channel whose receiver is being drained by a foreground task.
struct Drained {
  // The order of the members matters: each is initialised from those above it, and destruction
  // runs in reverse, so the task goes before the context whose executor runs it.
  ui::TestAppContext cx;
  std::pair<ui::Sender<int>, ui::Receiver<int>> channel = ui::unbounded_channel<int>(cx.app().foreground_executor());
  // Refers into `channel`, so moving from `tx` takes away the sender stored there.
  ui::Sender<int>& tx = channel.first;
  std::shared_ptr<std::vector<int>> out = std::make_shared<std::vector<int>>();
  std::shared_ptr<bool> ended = std::make_shared<bool>(false);
  ui::Task<void> task = cx.app().foreground_executor().spawn_task(drain(std::move(channel.second), out, ended));
};

TEST(Channel, KeepsOrderAndEndsWhenEverySenderIsGone) {
  Drained d;
  // The names bind by position and must follow the order in which the members are declared.
  auto& [cx, channel, tx, out, ended, task] = d;
  auto second = std::make_unique<ui::Sender<int>>(tx);
  EXPECT_TRUE(tx.send(1));
  EXPECT_TRUE(second->send(2));
  cx.run_until_parked();
  EXPECT_TRUE(tx.send(3));
  cx.run_until_parked();
  EXPECT_EQ(*out, (std::vector<int>{1, 2, 3}));

  { auto drop = std::move(tx); }
  cx.run_until_parked();
  EXPECT_FALSE(*ended) << "one sender is left";
  second.reset();
  cx.run_until_parked();
  EXPECT_TRUE(*ended);
}

TEST(Channel, SendsFromOtherThreadsArriveInEachSendersOrder) {
  Drained d;
  auto& [cx, channel, tx, out, ended, task] = d;
  {
    // This thread gets a copy of the sender and the next one takes the original. Both threads are
    // joined at the end of the block, so no sender is left and the drain can end.
    std::jthread a([tx = tx] {
      for (int i = 0; i < 100; ++i) tx.send(i);
    });
    std::jthread b([tx = std::move(tx)] {
      for (int i = 1000; i < 1100; ++i) tx.send(i);
    });
  }
  cx.run_until_parked();
  ASSERT_TRUE(*ended);
  std::vector<int> low, high;
  // How the two threads interleave is open, so the values are split by sender, 0 to 99 and 1000 to
  // 1099, and each half is checked for its own order.
  for (int v : *out) (v < 1000 ? low : high).push_back(v);
  EXPECT_EQ(low.size(), 100u);
  EXPECT_TRUE(std::ranges::is_sorted(low) && std::ranges::is_sorted(high) && high.size() == 100u);
}

TEST(Channel, SendToADroppedReceiverFailsQuietly) {
  ui::TestAppContext cx;
  auto [tx, rx] = ui::unbounded_channel<int>(cx.app().foreground_executor());
  { auto drop = std::move(rx); }
  EXPECT_FALSE(tx.send(1));
  cx.run_until_parked();
}

}  // namespace
