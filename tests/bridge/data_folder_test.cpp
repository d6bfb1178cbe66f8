/*
 * Checks where the data folder lies for a given environment and when an older folder is moved
 * there. Each test runs with HOME inside a temporary folder and the other two variables unset,
 * then changes them and calls the functions again, which follow the new values at once. The move
 * has three outcomes: moved, nothing done, or an error text.
 */
#include "bridge/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The saved values are kept by index in this list, so saving and restoring must go through it
// alike.
constexpr const char* ENVIRONMENT[] = {"HOME", "XDG_DATA_HOME", "KELDO_WRITER_HOME"};

// A fresh folder as HOME, the other variables unset; the environment comes back afterwards.
class DataFolder : public testing::Test {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < std::size(ENVIRONMENT); ++i) {
      // The value is copied into a string first, since the pointer need not stay valid once the
      // variable is unset.
      if (const char* value = std::getenv(ENVIRONMENT[i])) saved_[i] = value;
      ::unsetenv(ENVIRONMENT[i]);
    }
    std::string pattern = (fs::temp_directory_path() / "keldo-data-XXXXXX").string();
    // mkdtemp writes the final name into the buffer it is given, which is why the pattern is a
    // string of its own.
    dir_ = mkdtemp(pattern.data());
    // HOME lies one level down, so tests can place other folders beside it.
    home_ = dir_ / "home";
    fs::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(ENVIRONMENT); ++i) {
      // A variable that did not exist before is removed again, because an empty value is not the
      // same as none.
      if (saved_[i]) {
        ::setenv(ENVIRONMENT[i], saved_[i]->c_str(), 1);
      } else {
        ::unsetenv(ENVIRONMENT[i]);
      }
    }
    fs::remove_all(dir_);
  }

  // Two equal numbers mean the same file on disk, which tells a rename from a copy. A missing file
  // gives 0.
  static ino_t inode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
  }

  fs::path dir_;
  fs::path home_;
  std::optional<std::string> saved_[std::size(ENVIRONMENT)];
};

TEST_F(DataFolder, FollowsTheWritersHomeThenXdgDataHomeThenHome) {
  EXPECT_EQ(keldo_bridge::data_folder(), home_ / ".local/share/keldo-writer");
  ::setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored
  EXPECT_EQ(keldo_bridge::data_folder(), home_ / ".local/share/keldo-writer");
  ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  EXPECT_EQ(keldo_bridge::data_folder(), dir_ / "data/keldo-writer");
  ::setenv("KELDO_WRITER_HOME", "", 1);
  // An empty value counts as unset, so the choice falls through to XDG_DATA_HOME.
  EXPECT_EQ(keldo_bridge::writer_home(), std::nullopt);
  EXPECT_EQ(keldo_bridge::data_folder(), dir_ / "data/keldo-writer");
  ::setenv("KELDO_WRITER_HOME", (dir_ / "portable").c_str(), 1);
  // The writer's own folder is used as it stands, with no "keldo-writer" added to it.
  EXPECT_EQ(keldo_bridge::data_folder(), dir_ / "portable");
  ::unsetenv("HOME");
  ::unsetenv("KELDO_WRITER_HOME");
  ::unsetenv("XDG_DATA_HOME");
  // Without any of the variables the path is relative to the working directory.
  EXPECT_EQ(keldo_bridge::data_folder(), fs::path(".local/share/keldo-writer"));
  EXPECT_FALSE(fs::exists(dir_ / "data")) << "asking creates nothing";
}

TEST_F(DataFolder, AnOldFolderIsRenamedOnceIntoTheDataFolder) {
  const fs::path old = home_ / "Library/Application Support/Keldo Writer";
  fs::create_directories(old / "models");
  std::ofstream(old / "models/big.gguf") << "weights";
  std::ofstream(old / "learned-words.txt") << "zorblat\n";
  // Has to be read before the move, while the file is still at its old path.
  const ino_t model = inode(old / "models/big.gguf");
  ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);

  EXPECT_EQ(keldo_bridge::move_old_data_folder(), true);
  const fs::path now = dir_ / "data/keldo-writer";
  EXPECT_FALSE(fs::exists(old));
  EXPECT_EQ(inode(now / "models/big.gguf"), model) << "renamed, not copied";
  EXPECT_TRUE(fs::exists(now / "learned-words.txt"));

  // An old folder that appears again next to a data folder in use is left alone.
  fs::create_directories(old);
  // The different content shows below which of the two files survived in the data folder.
  std::ofstream(old / "learned-words.txt") << "other\n";
  EXPECT_EQ(keldo_bridge::move_old_data_folder(), false);
  EXPECT_TRUE(fs::exists(old / "learned-words.txt"));
  std::ifstream kept(now / "learned-words.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "zorblat\n");
}

TEST_F(DataFolder, NothingMovesWithoutAnOldFolderOrIntoTheWritersHome) {
  EXPECT_EQ(keldo_bridge::move_old_data_folder(), false);
  EXPECT_FALSE(fs::exists(home_ / "Library"));
  EXPECT_FALSE(fs::exists(home_ / ".local")) << "nothing to move creates nothing";

  const fs::path old = home_ / "Library/Application Support/Keldo Writer";
  fs::create_directories(old);
  ::setenv("KELDO_WRITER_HOME", (dir_ / "portable").c_str(), 1);
  // False means that nothing was moved and nothing failed: a folder set by the writer is never
  // filled from the old one.
  EXPECT_EQ(keldo_bridge::move_old_data_folder(), false);
  EXPECT_TRUE(fs::exists(old));
  EXPECT_FALSE(fs::exists(dir_ / "portable"));
}

TEST_F(DataFolder, AFailedMoveSaysWhyAndLeavesTheOldFolder) {
  const fs::path old = home_ / "Library/Application Support/Keldo Writer";
  fs::create_directories(old);
  // An ordinary file at this path makes creating a folder below it fail.
  std::ofstream(dir_ / "data") << "a file where the folder would go";
  ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  const auto moved = keldo_bridge::move_old_data_folder();
  // Tests for the error state, not for a result of false, which would mean that there was nothing
  // to do.
  ASSERT_FALSE(moved);
  EXPECT_TRUE(moved.error().starts_with("Couldn't create " + (dir_ / "data").string())) << moved.error();
  EXPECT_TRUE(fs::exists(old));
}

}  // namespace
