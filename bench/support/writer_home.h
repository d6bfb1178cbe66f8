#pragma once
// A home of its own for a benchmark that opens the root view: a fresh temporary folder that KELDO_WRITER_HOME
// points at, holding the given settings file, removed with everything in it when the benchmark is done. The
// default settings are a writer past the first-run onboarding, which would otherwise open over the document.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace bench_support {

struct WriterHome {
  explicit WriterHome(std::string_view settings = R"({"onboarding_complete": true})") {
    std::string pattern = (std::filesystem::temp_directory_path() / "keldo-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    setenv("KELDO_WRITER_HOME", dir.c_str(), 1);
    std::ofstream(dir + "/settings.json") << settings;
  }
  ~WriterHome() { std::filesystem::remove_all(dir); }
  WriterHome(const WriterHome&) = delete;
  WriterHome& operator=(const WriterHome&) = delete;

  std::string dir;
};

}  // namespace bench_support
