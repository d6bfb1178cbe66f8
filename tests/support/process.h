#pragma once
// Runs a program as a child process and collects what it printed, for tests that check a whole program.

#include <functional>
#include <string>
#include <vector>

namespace test_support {

struct ProcessResult {
  int exit_status = -1;  // the exit code, or -1 when the process did not exit normally
  bool stopped = false;  // whether the test's condition, or its time limit, ended the process
  std::string out;
  std::string err;
};

// Runs `program` with `args` (without the program itself), no shell involved, and waits for it to end. With
// `stop_when`, the process is sent SIGTERM once the condition holds, or after two minutes if it never does:
// tests of a program that runs until stopped wait for what they check rather than for a guessed time.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::function<bool()>& stop_when = {});

}  // namespace test_support
