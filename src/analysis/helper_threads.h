#pragma once
// Threads kept for the whole process to share out a piece of work that is worth splitting, since starting a
// thread costs tens of microseconds and a document's first analysis must finish in a few milliseconds.

#include <cstddef>
#include <functional>

namespace analysis {

// Calls `work(0)` on the calling thread and `work(1)` … `work(helpers)` on helper threads at the same time, and
// returns once every call has returned. There are at most std::thread::hardware_concurrency() - 1 helpers, and
// while another caller has them, none: `work` must share out what is to be done among however many calls there
// are (each taking the next part nobody has taken yet) and must not throw.
void with_helpers(std::size_t helpers, const std::function<void(std::size_t)>& work);

}  // namespace analysis
