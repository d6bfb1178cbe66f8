#pragma once
// Runs a program as a child process and collects what it printed, for tests that check a whole program.

#include <string>
#include <vector>

namespace test_support {

struct ProcessResult {
  int exit_status = -1;  // the exit code, or -1 when the process did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with `args` (without the program itself), no shell involved, and waits for it to end.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args);

}  // namespace test_support
