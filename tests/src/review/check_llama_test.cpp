#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "src/editing/request.h"
#include "src/models/local_llm.h"
#include "src/models/local_models.h"
#include "src/review/check.h"
#include "src/rewrite/suggest.h"
#include "tools/tiny_gguf.h"

namespace {

namespace fs = std::filesystem;
using tiny_gguf::byte_token;

// A tiny generated model whose choices, wherever the review's grammar leaves one, spell out one issue in block
// "0" that quotes "0" at its first occurrence: a string holds "0", a number is 1, a list takes one item.
tiny_gguf::Successors one_issue() {
  return {.otherwise = tiny_gguf::IM_END,
          .after = {{byte_token('['), byte_token('{')},
                    {byte_token('"'), byte_token('0')},
                    {byte_token('0'), byte_token('"')},
                    {byte_token(':'), byte_token('1')},
                    {byte_token('1'), byte_token(',')},
                    {byte_token('}'), byte_token(']')}}};
}

class CheckOnLlama : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    home_ = fs::temp_directory_path() / ("keldo-review-" + std::to_string(::getpid()));
    fs::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
    fs::create_directories(models::models_dir());
    auto written = tiny_gguf::write((models::models_dir() / "review.gguf").string(), {.successors = one_issue()});
    ASSERT_TRUE(written) << written.error();
    row_ = models::MODELS[0];
    row_.id = "review.gguf";
    row_.file = "review.gguf";
    row_.bytes = fs::file_size(row_.path());
  }
  void TearDown() override {
    fs::remove_all(home_);
    if (saved_home_) ::setenv("HOME", saved_home_->c_str(), 1);
  }

  fs::path home_;
  std::optional<std::string> saved_home_;
  models::LocalModel row_;
};

TEST_F(CheckOnLlama, TheModelsIssueIsPlacedOnTheDocument) {
  // One thread: the model is tiny, and spinning threads stall on a machine that is busy anyway.
  models::Runner runner(models::start_backend, 1);
  const review::Ask ask = [&](const editing::Request& request,
                              const models::Cancellation& cancellation) -> std::expected<std::string, std::string> {
    auto suggested = rewrite::suggest(
        request, cancellation, [](std::string_view) {}, runner);
    if (!suggested) return std::unexpected(suggested.error());
    return suggested->text;
  };
  const std::string text = "We has 0 apples and 0 pears.\n\n```\n0\n```\n";
  models::Cancellation cancellation;
  const auto issues = review::check({text, {}, &row_}, cancellation, ask);
  ASSERT_TRUE(issues) << issues.error();
  ASSERT_EQ(issues->size(), 1u);
  const review::Issue& issue = issues->front();
  EXPECT_EQ(issue.range, (keldo_text::ByteRange{7, 8}));
  EXPECT_EQ(text.substr(issue.range.start, issue.range.end - issue.range.start), "0");
  EXPECT_EQ(issue.reason, "0");
}

}  // namespace
