/*
 * Builds the whole line first and passes it to one fwrite, so threads' lines don't mix.
 */
#include "src/update/report.h"

#include <cstdio>
#include <string>

#include "src/program/version.h"

namespace update {

void report(std::string_view text) {
  const std::string line = std::string(program::EXECUTABLE_NAME) + ": " + std::string(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace update
