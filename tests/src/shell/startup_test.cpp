#include "src/shell/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "test_paths.h"
#include "tests/support/process.h"

namespace {

TEST(Startup, VersionSwitchPrintsTheVersionLineAndExits) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--version"}, {"--version", "--help", "x"}}) {
    const auto result = test_support::run_process(KELDO_WRITER_EXE, args);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "keldo-writer 0.1.5\n");
    EXPECT_EQ(result.err, "");
  }
}

TEST(Startup, OnlyAnExactFirstArgumentAsksForTheVersion) {
  struct Case {
    std::vector<const char*> args;
    bool version;
  };
  const Case cases[] = {
      {{"keldo-writer", "--version"}, true},
      {{"keldo-writer", "--version", "more"}, true},
      {{"keldo-writer"}, false},
      {{"keldo-writer", "--Version"}, false},
      {{"keldo-writer", "--version=1"}, false},
      {{"keldo-writer", "--versio"}, false},
      {{"keldo-writer", "x", "--version"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(startup::asks_for_version(c.args), c.version) << c.args.back();
  }
}

TEST(Startup, OtherArgumentsStartTheApplication) {
  // The application keeps running until the test stops it, once it has written its settings to a temporary home.
  std::string home = (std::filesystem::temp_directory_path() / "keldo-startup-XXXXXX").string();
  ASSERT_NE(mkdtemp(home.data()), nullptr);
  const std::filesystem::path settings = std::filesystem::path(home) / "settings.json";
  const auto result = test_support::run_process(
      "/usr/bin/env", {"KELDO_WRITER_HOME=" + home, "QT_QPA_PLATFORM=offscreen", KELDO_WRITER_EXE, "x", "--version"},
      [&] { return std::filesystem::exists(settings); });
  EXPECT_TRUE(result.stopped) << result.err;
  EXPECT_EQ(result.out.find("0.1.5"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(settings));
  std::filesystem::remove_all(home);
}

}  // namespace
