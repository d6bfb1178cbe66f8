#include "src/rewrite/suggest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "src/editing/request.h"
#include "src/models/local_llm.h"
#include "src/models/local_models.h"
#include "src/review/reply.h"
#include "src/rewrite/changes.h"
#include "tools/tiny_gguf.h"

namespace {

namespace fs = std::filesystem;
using editing::EditKind;
using editing::Request;
using models::LocalModel;
using tiny_gguf::Successors;

// A catalogue row pointed at a generated file: the installed-model path finds it only when the size matches. The
// runner keeps a loaded model by its id, so each file gets its own.
LocalModel row_for(std::string_view file) {
  LocalModel row = models::MODELS[0];
  row.id = file;
  row.file = file;
  std::error_code error;
  row.bytes = fs::file_size(row.path(), error);
  return row;
}

// Real llama.cpp on tiny generated models: one that answers "Hi world.", one that writes "a" until stopped, one
// that prefers quotation marks (and so fills the review's JSON with strings).
class Suggest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    home_ = fs::temp_directory_path() / ("keldo-suggest-" + std::to_string(::getpid()));
    fs::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
    fs::create_directories(models::models_dir());
    const std::vector<std::pair<std::string_view, tiny_gguf::Options>> models{
        {"answers.gguf", {.successors = Successors::chain(Successors::bytes("Hi world."))}},
        {"repeats.gguf", {.successors = Successors{.otherwise = tiny_gguf::byte_token('a')}}},
        {"quotes.gguf", {.successors = Successors{.otherwise = tiny_gguf::byte_token('"')}}},
    };
    for (const auto& [file, options] : models) {
      auto written = tiny_gguf::write((models::models_dir() / file).string(), options);
      ASSERT_TRUE(written) << written.error();
    }
    answers_ = row_for("answers.gguf");
    repeats_ = row_for("repeats.gguf");
    quotes_ = row_for("quotes.gguf");
    // One thread: these models are tiny, and spinning threads stall on a machine that is busy anyway.
    runner_ = std::make_unique<models::Runner>(models::start_backend, 1);
  }
  static void TearDownTestSuite() {
    runner_.reset();
    fs::remove_all(home_);
    if (saved_home_) ::setenv("HOME", saved_home_->c_str(), 1);
  }

  // A menu action on the whole of `document`.
  static Request polish(std::string_view document, const LocalModel* model) {
    auto built = Request::for_action(document, 0, 0, EditKind::Polish, "", model, {});
    EXPECT_TRUE(built) << built.error();
    return std::move(built->first);
  }

  std::expected<rewrite::Suggested, std::string> run(const Request& request, models::Cancellation& cancellation,
                                                     const std::function<void(std::string_view)>& also = {}) {
    return rewrite::suggest(
        request, cancellation,
        [&](std::string_view text) {
          std::lock_guard guard(lock_);
          partial_.emplace_back(text);
          if (also) also(text);
        },
        *runner_);
  }

  static inline fs::path home_;
  static inline std::optional<std::string> saved_home_;
  static inline LocalModel answers_, repeats_, quotes_;
  static inline std::unique_ptr<models::Runner> runner_;
  std::mutex lock_;
  std::vector<std::string> partial_;
};

TEST_F(Suggest, AValidAnswerBecomesASuggestionWithItsChanges) {
  const Request request = polish("Hello world.", &answers_);
  models::Cancellation cancellation;
  const auto suggested = run(request, cancellation);
  ASSERT_TRUE(suggested) << suggested.error();
  EXPECT_EQ(*suggested, (rewrite::Suggested{"Hi world.", {}}));
  ASSERT_FALSE(partial_.empty());
  EXPECT_EQ(partial_.front(), "H");
  EXPECT_EQ(partial_.back(), "Hi world.");
  const auto changes = rewrite::Changes::for_request(request, suggested->text);
  EXPECT_EQ(changes, (rewrite::Changes{{{0, 5}}, {{0, 2}}}));
}

TEST_F(Suggest, AnAnswerThatLosesALinkIsRefused) {
  models::Cancellation cancellation;
  const auto suggested = run(polish("Hello [world](https://example.com).", &answers_), cancellation);
  ASSERT_FALSE(suggested);
  EXPECT_EQ(suggested.error(), "This suggestion changes code, links or HTML. Try again or edit that part yourself.");
}

TEST_F(Suggest, CancellingWhileTheModelStreamsStops) {
  models::Cancellation cancellation;
  const auto suggested =
      run(polish("Hello world.", &repeats_), cancellation, [&](std::string_view) { cancellation.cancel(); });
  ASSERT_FALSE(suggested);
  EXPECT_EQ(suggested.error(), "Stopped.");
  EXPECT_EQ(partial_, std::vector<std::string>{"a"});

  models::Cancellation before;
  before.cancel();
  EXPECT_EQ(run(polish("Hello world.", &answers_), before).error(), "Stopped.");
}

TEST_F(Suggest, TheWritingCheckAnswersInTheReviewFormat) {
  const nlohmann::ordered_json input = {{"contextBlocks", {{{"id", "0"}, {"text", "Its late."}}}}};
  const Request request(EditKind::CheckWriting, "", input, &quotes_, {});
  models::Cancellation cancellation;
  const auto suggested = run(request, cancellation);
  ASSERT_TRUE(suggested) << suggested.error();
  EXPECT_TRUE(review::Reply::read(suggested->text)) << suggested->text;
}

TEST_F(Suggest, ModelsThatCannotRunSayWhatToDo) {
  LocalModel missing = answers_;
  missing.bytes += 1;  // a file of another size is not the installed model
  models::Cancellation cancellation;
  EXPECT_EQ(run(polish("Hello world.", &missing), cancellation).error(),
            "Download " + std::string(missing.name) + " in Settings \u2192 Editing model first.");
  // The system's on-device model does not exist on Linux.
  EXPECT_EQ(
      run(polish("Hello world.", nullptr), cancellation).error(),
      "The system's on-device model is not available on Linux. Pick another model in Settings \u2192 Editing model.");
  EXPECT_TRUE(partial_.empty());
}

}  // namespace
