#pragma once
// Ending a test's HTTP server on 127.0.0.1. The server library's stop ends only a loop that has begun: a test that
// finishes before its server's thread got to run (a short test on a loaded machine) would stop nothing and then
// wait for the thread's join forever. So the loop is awaited first, by the clock.

#include <httplib.h>

#include <thread>

#include "tests/support/wait.h"

namespace test_support {

inline void stop_loopback_server(httplib::Server& server, std::thread& loop) {
  wait_until([&] { return server.is_running(); });
  server.stop();
  loop.join();
}

}  // namespace test_support
