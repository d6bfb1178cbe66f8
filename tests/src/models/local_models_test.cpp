/*
 * Checks the fixed table of local models and how a row maps to files on disk. The table tests read
 * the rows directly and compare the pick for a given amount of memory with the expected id. The
 * file tests work in a temporary folder, which stands in for the system's memory block listing in
 * one test and for HOME in the other. HOME is shared by the whole process, so the fixture puts it
 * back after each test.
 */
#include "src/models/local_models.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using models::MODELS;

// The length test also rejects empty text, in which the search alone would find no wrong
// character. Uppercase digits fail.
bool is_lower_hex(std::string_view text, size_t length) {
  return text.size() == length && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

TEST(Catalogue, RowsArePinnedAndOrdered) {
  std::vector<std::string_view> ids;
  for (const auto& row : MODELS) {
    ids.push_back(row.id);
    // A branch or tag name such as "main" fails here, so a row has to name one exact revision.
    EXPECT_TRUE(is_lower_hex(row.revision, 40)) << row.id;
    EXPECT_TRUE(is_lower_hex(row.sha256, 64)) << row.id;
    EXPECT_NE(row.size_label.find(" \u00b7 "), std::string_view::npos) << row.id;
  }
  EXPECT_EQ(ids, (std::vector<std::string_view>{"ministral-3-3b", "gemma-4-e4b", "gemma-4-12b", "gemma-4-26b-a4b"}));
  EXPECT_EQ(MODELS[0].prompt_style, models::PromptStyle::ChatTemplate);
  EXPECT_EQ(MODELS[1].bytes, 5154941280u);
  EXPECT_NE(MODELS[2], MODELS[3]);
}

TEST(Catalogue, RecommendationFollowsTheMemoryThresholds) {
  // Each limit is tried from both sides: 15 and 16, 23 and 24, 31 and 32.
  const std::vector<std::pair<uint64_t, std::string_view>> cases{
      {0, "ministral-3-3b"}, {15, "ministral-3-3b"}, {16, "gemma-4-e4b"},     {23, "gemma-4-e4b"},
      {24, "gemma-4-12b"},   {31, "gemma-4-12b"},    {32, "gemma-4-26b-a4b"}, {512, "gemma-4-26b-a4b"}};
  for (const auto& [gb, id] : cases) EXPECT_EQ(models::recommended_for(gb).id, id) << gb;
  // Comparing addresses demands the same table row, not an equal copy.
  EXPECT_EQ(&models::recommended(), &models::recommended_for(models::memory_gb()));
}

class LocalModelFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("keldo-local-models-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    // Copied into a string, because a later setenv may invalidate the pointer from getenv.
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
  }
  void TearDown() override {
    if (saved_home_) ::setenv("HOME", saved_home_->c_str(), 1);
    fs::remove_all(dir_);
  }
  static void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  fs::path dir_;
  std::optional<std::string> saved_home_;
};

TEST_F(LocalModelFiles, MemoryIsTheOnlineBlocksTimesTheBlockSize) {
  EXPECT_EQ(models::memory_from_blocks(dir_ / "nothing"), std::nullopt);
  write(dir_ / "block_size_bytes", "8000000\n");  // 128 MiB, written in hexadecimal
  for (int i = 0; i < 130; ++i) write(dir_ / ("memory" + std::to_string(i)) / "online", i < 128 ? "1\n" : "0\n");
  // A block with no "online" file counts through its "state" text: 128 + 1 = 129 blocks of 2^27
  // bytes, or 16.125 GiB, which the shift below cuts to 16.
  write(dir_ / "memory130" / "state", "online\n");
  EXPECT_EQ(models::memory_from_blocks(dir_), uint64_t{129} << 27);
  EXPECT_EQ(*models::memory_from_blocks(dir_) >> 30, 16u);

  // Valid hex digits followed by junk give no value at all, not 0xabc.
  write(dir_ / "block_size_bytes", "abc!\n");
  EXPECT_EQ(models::memory_from_blocks(dir_), std::nullopt);
}

TEST_F(LocalModelFiles, FilesLiveUnderHomeAndInstalledMeansTheExactSize) {
  ::unsetenv("HOME");
  EXPECT_EQ(models::models_dir(), fs::path(".local/share/keldo-writer/models"));
  ::setenv("HOME", dir_.c_str(), 1);
  const auto& row = MODELS[0];
  EXPECT_EQ(row.path(), dir_ / ".local/share/keldo-writer/models" / row.file);
  EXPECT_EQ(row.partial().filename(), std::string(row.file) + ".partial");

  EXPECT_FALSE(row.installed());
  EXPECT_FALSE(row.partly_downloaded());
  // An empty partial file already counts, as existence decides and not size.
  write(row.partial(), "");
  EXPECT_TRUE(row.partly_downloaded());
  // The exact size comes last, which leaves an installed file for delete_files to remove. Resizing
  // sets the length without writing the content, and the zeros still pass, since installed() goes
  // by size and not by digest.
  for (uint64_t size : {row.bytes - 1, row.bytes + 1, row.bytes}) {
    fs::create_directories(row.path().parent_path());
    std::ofstream(row.path(), std::ios::binary).close();
    fs::resize_file(row.path(), size);
    EXPECT_EQ(row.installed(), size == row.bytes) << size;
  }
  row.delete_files();
  EXPECT_FALSE(row.installed());
  EXPECT_FALSE(row.partly_downloaded());
  row.delete_files();  // nothing left: nothing happens
}

}  // namespace
