#pragma once
// The dispatcher of the Qt platform: UI-thread work goes through the Qt event loop, timers through one QTimer
// armed for the earliest due time, background work to a thread pool.

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "ui/dispatcher.h"
#include "ui/thread_pool.h"

namespace ui {

class QtDispatcher : public PlatformDispatcher {
 public:
  // Construct on the UI thread once the Qt application object exists.
  QtDispatcher();

  void dispatch_on_main_thread(Runnable runnable) override;
  void dispatch_background(Runnable runnable) override { pool_.submit(std::move(runnable)); }
  void dispatch_after(Duration delay, Runnable runnable) override;
  Instant now() const override;

 private:
  void arm_timer();
  // Runs the earliest due timer; the next one runs from a later turn of the loop, after what this one queued.
  void run_due_timer();

  QObject receiver_;  // lives on the UI thread; queued calls die with it
  QTimer timer_;
  std::map<std::pair<Instant, std::uint64_t>, Runnable> timers_;
  std::uint64_t next_timer_ = 0;
  ThreadPool pool_;  // declared last: its workers stop before the receiver goes
};

}  // namespace ui
