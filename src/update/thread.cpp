/*
 * Hands the work to a thread nobody joins; failed creation ends the process, so callers handle no
 * error.
 */
#include "src/update/thread.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace update {

void spawn_detached(std::function<void()> work) {
  try {
    std::thread(std::move(work)).detach();
  } catch (const std::system_error&) {
    std::fputs("failed to spawn thread\n", stderr);
    std::abort();
  }
}

}  // namespace update
