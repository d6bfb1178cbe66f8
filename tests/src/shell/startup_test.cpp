/*
 * Covers how the program starts, mostly by running the built executable as a child process and
 * looking at its exit status, its output and the files it leaves. The rule for recognising the
 * version switch is also called directly, which lets many argument lists be tried without a
 * process each. The two tests that start the full application use a temporary directory and point
 * the child there through `env`, so this process's own environment stays unchanged. They take the
 * appearance of settings.json as the sign that startup has got far enough to stop the child.
 */
#include "src/shell/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "test_paths.h"
#include "tests/support/process.h"

namespace {

TEST(Startup, VersionSwitchPrintsTheVersionLineAndExits) {
  // The second list shows that what follows the switch changes nothing: `--help` and `x` are
  // neither obeyed nor reported as errors.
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
    // The failure message reads `args.back()`, so a case needs at least one entry. Entry 0 is the
    // program's name, which makes entry 1 the first argument.
    EXPECT_EQ(shell::asks_for_version(c.args), c.version) << c.args.back();
  }
}

TEST(Startup, OtherArgumentsStartTheApplication) {
  // The application keeps running until the test stops it, once it has written its settings to a temporary home.
  std::string home = (std::filesystem::temp_directory_path() / "keldo-startup-XXXXXX").string();
  // `mkdtemp` writes the chosen name over the X's in place, so the string must be writable and
  // holds the real directory from here on.
  ASSERT_NE(mkdtemp(home.data()), nullptr);
  const std::filesystem::path settings = std::filesystem::path(home) / "settings.json";
  // `x` stands before `--version`, so the switch is no longer the first argument and must not be
  // obeyed.
  const auto result = test_support::run_process(
      "/usr/bin/env", {"KELDO_WRITER_HOME=" + home, "QT_QPA_PLATFORM=offscreen", KELDO_WRITER_EXE, "x", "--version"},
      [&] { return std::filesystem::exists(settings); });
  EXPECT_TRUE(result.stopped) << result.err;
  EXPECT_EQ(result.out.find("0.1.5"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(settings));
  std::filesystem::remove_all(home);
}

// The program started as a new writer would start it, and as a writer of an earlier build whose data sits in the
// old folder: the settings go to the configuration folder, the data to the data folder, nothing to ~/Library.
TEST(Startup, KeepsItsDataInTheDataFolderAndMovesAnOldOneThere) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "keldo-folders-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const struct {
    const char* name;
    bool old_folder;
    std::optional<fs::path> xdg_data_home;
    fs::path data;  // relative to the case's HOME unless XDG_DATA_HOME is set
  } cases[] = {
      {"fresh", false, std::nullopt, ".local/share/keldo-writer"},
      {"xdg", true, dir / "xdg-data", ""},
  };
  for (const auto& c : cases) {
    const fs::path home = dir / c.name;
    const fs::path old = home / "Library/Application Support/Keldo Writer";
    fs::create_directories(home);
    if (c.old_folder) {
      fs::create_directories(old / "models");
      // The temporary stream closes at the end of this statement, so the words are on disk before
      // the program starts.
      std::ofstream(old / "learned-words.txt") << "zorblat\n";
    }
    const fs::path settings = home / ".config/keldo-writer/settings.json";
    // `-u` takes out variables inherited from whoever runs the tests, which could otherwise lead
    // the program to real folders. `env` needs these options before the assignments, and the
    // command after both.
    std::vector<std::string> args{"-u",
                                  "KELDO_WRITER_HOME",
                                  "-u",
                                  "XDG_CONFIG_HOME",
                                  "-u",
                                  "XDG_DATA_HOME",
                                  "HOME=" + home.string(),
                                  "QT_QPA_PLATFORM=offscreen"};
    if (c.xdg_data_home) args.push_back("XDG_DATA_HOME=" + c.xdg_data_home->string());
    args.emplace_back(KELDO_WRITER_EXE);
    const auto result = test_support::run_process("/usr/bin/env", args, [&] { return fs::exists(settings); });
    EXPECT_TRUE(result.stopped) << c.name << result.err;
    EXPECT_TRUE(fs::exists(settings)) << c.name;
    EXPECT_FALSE(fs::exists(home / "Library/Application Support/Keldo Writer")) << c.name;
    // Only the fresh case can demand that Library itself is absent, because the other case created
    // it above to hold the old folder.
    if (!c.old_folder) {
      EXPECT_FALSE(fs::exists(home / "Library")) << c.name;
    }
    // With XDG_DATA_HOME set, the folder is `xdg-data/keldo-writer` beside the case's home.
    // Otherwise it is the case's relative path below that home.
    const fs::path data = c.xdg_data_home ? *c.xdg_data_home / "keldo-writer" : home / c.data;
    if (c.old_folder) {
      std::ifstream words(data / "learned-words.txt");
      // A missing file reads as an empty string and fails the comparison. The stream-buffer
      // iterator skips no white space, so the line feed is compared too.
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(words), {}), "zorblat\n") << c.name;
      EXPECT_TRUE(fs::is_directory(data / "models")) << c.name;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
