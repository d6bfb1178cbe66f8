#pragma once
// The updater's background threads (the checker, the release notes' writers and image fetches) run detached for
// as long as they need; a thread that cannot be created stops the process.

#include <functional>

namespace update {

// Runs `work` on a new detached thread; prints "failed to spawn thread" and aborts when none can be created.
void spawn_detached(std::function<void()> work);

}  // namespace update
