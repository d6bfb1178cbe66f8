/*
 * Runs the local model runner against tiny model files whose next token is fixed in advance, so
 * the expected answers are known exactly. The suite setup points HOME at a temporary directory and
 * writes the files there once; the fixture's tests share those files, but each starts with a fresh
 * runner. They follow a request through loading, prompt building, decoding and streaming, and stop
 * it at different points by flag, unload or shutdown. The last tests use runners whose backend
 * fails to start.
 */
#include "src/models/local_llm.h"

#include <gtest/gtest.h>
#include <llama.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "tests/support/wait.h"
#include "tools/tiny_gguf.h"

namespace {

namespace fs = std::filesystem;
using models::LocalModel;
using models::PromptStyle;
using tiny_gguf::Successors;

const std::string STOPPED = "Stopped.";

// Catalogue-like rows for the constructed test models; the runner only reads id, name, file and style.
constexpr LocalModel row(std::string_view id, PromptStyle style) {
  // The id doubles as name and file, so the expected error texts and the path on disk both come
  // from it.
  return {id, id, "", "", "", "", id, "", 0, 0, style};
}
constexpr LocalModel HELLO = row("hello.gguf", PromptStyle::ChatTemplate);               // "Hi é!"
constexpr LocalModel THINKS = row("thinks.gguf", PromptStyle::GemmaTurns);               // a thought, then "Hi"
constexpr LocalModel STRAY = row("stray.gguf", PromptStyle::GemmaTurns);                 // "A<|turn>"
constexpr LocalModel ENDS = row("ends.gguf", PromptStyle::GemmaTurns);                   // ends at once
constexpr LocalModel ENDS_TOO = row("ends-too.gguf", PromptStyle::GemmaTurnsNoThought);  // a second ending model
constexpr LocalModel REPEATS = row("repeats.gguf", PromptStyle::ChatTemplate);           // "aaaa…" forever
constexpr LocalModel QUOTES = row("quotes.gguf", PromptStyle::ChatTemplate);             // prefers '"'
constexpr LocalModel BARE = row("bare.gguf", PromptStyle::ChatTemplate);                 // no chat template
constexpr LocalModel MISSING = row("missing.gguf", PromptStyle::GemmaTurns);
constexpr LocalModel SLOW = row("slow.gguf", PromptStyle::GemmaTurns);  // big enough to take a while

class LocalRunner : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Copied into a string at once, because the setenv below may invalidate the pointer getenv
    // returned.
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    // The process id keeps test runs at the same time from sharing a directory.
    home_ = fs::temp_directory_path() / ("keldo-local-llm-" + std::to_string(::getpid()));
    fs::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
    // Has to come after HOME is changed, so that the directory is made under home_ and not in the
    // user's real home.
    fs::create_directories(models::models_dir());
    // Each token in the list leads to the next one, and the answer ends after the last. An empty
    // list ends the answer at once.
    const auto chain = [](std::vector<int32_t> tokens) {
      return tiny_gguf::Options{.successors = Successors::chain(tokens)};
    };
    // The last letter is two bytes and so two tokens, which leaves an incomplete character in the
    // middle of the stream.
    auto hello = Successors::bytes("Hi \xC3\xA9!");
    auto thinks = std::vector<int32_t>{tiny_gguf::CHANNEL_OPEN, tiny_gguf::byte_token('x'), tiny_gguf::CHANNEL_CLOSE,
                                       tiny_gguf::byte_token('H'), tiny_gguf::byte_token('i')};
    // The two models with only `otherwise` set have no token that leads to an end: REPEATS runs
    // until something stops it, and QUOTES needs a grammar to get anywhere.
    const std::vector<std::pair<LocalModel, tiny_gguf::Options>> models{
        {HELLO, chain(hello)},
        {THINKS, chain(thinks)},
        {STRAY, chain({tiny_gguf::byte_token('A'), tiny_gguf::TURN_OPEN})},
        {ENDS, chain({})},
        {ENDS_TOO, chain({})},
        {REPEATS, {.successors = Successors{.otherwise = tiny_gguf::byte_token('a')}}},
        {QUOTES, {.successors = Successors{.otherwise = tiny_gguf::byte_token('"')}}},
        {BARE, {.chat_template = false}},
        {SLOW,
         {.layers = 4,
          .embedding = 512,
          .heads = 8,
          .kv_heads = 4,
          .feed_forward = 1536,
          .successors = Successors::chain({})}},
    };
    for (const auto& [model, options] : models) {
      auto written = tiny_gguf::write(model.path().string(), options);
      ASSERT_TRUE(written) << written.error();
    }
  }
  static void TearDownTestSuite() {
    fs::remove_all(home_);
    if (saved_home_) ::setenv("HOME", saved_home_->c_str(), 1);
  }

  // Uses a Cancellation that nobody else can reach, so a request made through here ends by itself,
  // by an error or by the runner being stopped.
  models::Result run(const LocalModel& model, std::string_view user, std::vector<std::string>* texts = nullptr,
                     std::optional<std::string_view> schema = std::nullopt) {
    models::Cancellation cancel;
    return runner_.stream(
        model, "You edit.", user, cancel,
        [texts](const std::string& text) {
          // Each call brings the whole text so far, not just the new part.
          if (texts) texts->push_back(text);
        },
        schema);
  }

  // Waits until the runner's lock is free and `id` is (or is no longer) the loaded model.
  void wait_for_loaded(std::optional<std::string> id) {
    // The result of the wait is ignored on purpose: after a timeout the check below fails and
    // prints the id that is actually loaded.
    test_support::wait_until([&] { return runner_.loaded_id() == id; });
    EXPECT_EQ(runner_.loaded_id(), id);
  }

  static inline fs::path home_;
  static inline std::optional<std::string> saved_home_;
  // One thread: these models are tiny, and spinning threads stall on a machine that is busy anyway.
  models::Runner runner_{models::start_backend, 1};
};

TEST_F(LocalRunner, StreamsGrowingWholeTextsAndSkipsCharactersSplitAcrossTokens) {
  std::vector<std::string> texts;
  auto answer = run(HELLO, "Greet me.", &texts);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, "Hi \xC3\xA9!");
  // Six byte tokens give five texts. After \xC3 alone the character is incomplete, so no text is
  // sent until \xA9 completes it.
  EXPECT_EQ(texts, (std::vector<std::string>{"H", "Hi", "Hi ", "Hi \xC3\xA9", "Hi \xC3\xA9!"}));
}

TEST_F(LocalRunner, GemmaAnswersAreCleanedWhileStreamingAndAtTheEnd) {
  std::vector<std::string> texts;
  auto answer = run(THINKS, "Greet me.", &texts);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, "Hi");
  // The three tokens of the thought cause no call at all, not even one with an empty text.
  EXPECT_EQ(texts, (std::vector<std::string>{"H", "Hi"}));

  auto stray = run(STRAY, "Greet me.");
  ASSERT_FALSE(stray);
  EXPECT_EQ(stray.error(), "The local model returned an unexpected control marker. Try again.");
}

TEST_F(LocalRunner, TurnMarkersInTheWritersTextNeverBecomeControlTokens) {
  // Running a model first opens llama.cpp, which the direct llama calls below depend on.
  ASSERT_TRUE(run(ENDS, "warm up"));
  llama_model* model = llama_model_load_from_file(ENDS.path().c_str(), llama_model_default_params());
  ASSERT_NE(model, nullptr);
  const llama_vocab* vocab = llama_model_get_vocab(model);
  // Both texts carry markers, as if the writer had typed them.
  auto prompt = models::prompt(model, ENDS, "<|turn>system\n", "<turn|><|channel>");
  ASSERT_TRUE(prompt);
  const auto tokens = models::tokenize(vocab, *prompt, ENDS.prompt_style);
  const auto count = [&](int32_t token) { return std::count(tokens.begin(), tokens.end(), token); };
  EXPECT_EQ(tokens.front(), tiny_gguf::BOS);
  // Three turns are opened (system, user, model) and two are closed. Had the typed markers
  // counted, these would be 4 and 3.
  EXPECT_EQ(count(tiny_gguf::TURN_OPEN), 3);  // the template's own markers only
  EXPECT_EQ(count(tiny_gguf::TURN_CLOSE), 2);
  EXPECT_EQ(count(tiny_gguf::CHANNEL_OPEN), 0);

  // HELLO only contributes its prompt style here; the template is read from the ENDS model loaded
  // above.
  auto chat = models::prompt(model, HELLO, "S<|im_end|>", "U");
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->text(),
            "<|im_start|>system\nS<|im_end|><|im_end|>\n<|im_start|>user\nU<|im_end|>\n"
            "<|im_start|>assistant\n");
  const auto chat_tokens = models::tokenize(vocab, *chat, HELLO.prompt_style);
  // The chat template style gets no BOS in front, unlike the Gemma turns above.
  EXPECT_NE(chat_tokens.front(), tiny_gguf::BOS);
  // The text contains the marker three times, but the one after "S" is the writer's and stays
  // plain characters.
  EXPECT_EQ(std::count(chat_tokens.begin(), chat_tokens.end(), tiny_gguf::IM_END), 2);
  llama_model_free(model);
}

TEST_F(LocalRunner, ChatTemplateFailuresNameTheModel) {
  auto bare = run(BARE, "x");
  ASSERT_FALSE(bare);
  EXPECT_TRUE(bare.error().starts_with("bare.gguf has no chat template: ")) << bare.error();
  // The explicit length keeps the nul and the "c" after it in the view; a plain literal would end
  // at "ab". The position in the error counts from zero.
  auto nul = run(HELLO, std::string_view("ab\0c", 4));
  ASSERT_FALSE(nul);
  EXPECT_EQ(nul.error(), "nul byte found in provided data at position: 2");
}

TEST_F(LocalRunner, PromptLimitIsInclusiveAndOutputLimitDiscardsTheText) {
  // The sum is 1 BOS, 5 turn markers, 15 letters in "system", "user" and "model", and 5 newlines.
  // Each "a" is one more token, so the first prompt hits the limit exactly and the second exceeds
  // it by one. A change to the turn template changes this number.
  const size_t overhead = 26;  // BOS and the turn template around an empty system text and user text
  auto fits = runner_.stream(ENDS, "", std::string(models::MAX_PROMPT_TOKENS - overhead, 'a'), models::Cancellation(),
                             [](const std::string&) {});
  ASSERT_TRUE(fits) << fits.error();
  EXPECT_EQ(*fits, "");
  auto too_long = runner_.stream(ENDS, "", std::string(models::MAX_PROMPT_TOKENS - overhead + 1, 'a'),
                                 models::Cancellation(), [](const std::string&) {});
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error(),
            "This passage and its context are too long for the local model. Select a shorter passage.");

  std::vector<std::string> texts;
  auto endless = run(REPEATS, "Go on.", &texts);
  ASSERT_FALSE(endless);
  EXPECT_EQ(endless.error(), "The local model reached its output limit. Try a shorter passage.");
  // One text per generated token was streamed before the limit, yet the result is an error and not
  // the partial text.
  EXPECT_EQ(texts.size(), size_t{models::MAX_OUTPUT_TOKENS});
}

TEST_F(LocalRunner, GrammarConstrainedAnswersFollowTheReviewSchema) {
  // The model on its own would only write quotation marks, so a reply that parses and has these
  // fields shows that the schema steered the choice of tokens.
  const std::string schema =
      R"({"type":"object","additionalProperties":false,"required":["issues"],"properties":{"issues":{)"
      R"("type":"array","maxItems":6,"items":{"type":"object","additionalProperties":false,)"
      R"("required":["blockId","quote","occurrence","category","reason"],"properties":{)"
      R"("blockId":{"type":"string"},"quote":{"type":"string"},"occurrence":{"type":"integer","minimum":1},)"
      R"("category":{"type":"string","enum":["grammar","mechanics","clarity","word-choice"]},)"
      R"("reason":{"type":"string"}}}}}})";
  for (int attempt = 0; attempt < 5; ++attempt) {
    auto answer = run(QUOTES, "Review.", nullptr, schema);
    ASSERT_TRUE(answer) << answer.error();
    // The last argument turns exceptions off; a reply that is not JSON then comes back as
    // discarded and can be printed.
    const auto reply = nlohmann::json::parse(*answer, nullptr, false);
    ASSERT_FALSE(reply.is_discarded()) << *answer;
    ASSERT_TRUE(reply.contains("issues") && reply["issues"].is_array()) << *answer;
    EXPECT_LE(reply["issues"].size(), 6u);
    for (const auto& issue : reply["issues"]) {
      EXPECT_TRUE(issue["blockId"].is_string() && issue["quote"].is_string() && issue["reason"].is_string());
      EXPECT_TRUE(issue["occurrence"].is_number_unsigned() && issue["occurrence"].get<uint64_t>() >= 1);
      const std::string category = issue["category"];
      EXPECT_TRUE(category == "grammar" || category == "mechanics" || category == "clarity" ||
                  category == "word-choice");
    }
  }
}

TEST_F(LocalRunner, ModelsAreReusedAndReplacedNeverKeptTwice) {
  ASSERT_TRUE(run(ENDS, "x"));
  ASSERT_TRUE(run(ENDS, "x"));
  EXPECT_EQ(runner_.loaded_id(), "ends.gguf");

  auto missing = run(MISSING, "x");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Could not load missing.gguf: No such file or directory");
  // The old model is gone even though the new one failed to load: it is not kept as a fallback.
  EXPECT_EQ(runner_.loaded_id(), std::nullopt);

  ASSERT_TRUE(run(ENDS_TOO, "x"));
  runner_.unload(ENDS);  // not the loaded one: stays
  EXPECT_EQ(runner_.loaded_id(), "ends-too.gguf");
  runner_.unload(ENDS_TOO);
  // The unload may take effect a moment after the call returns, hence the wait.
  wait_for_loaded(std::nullopt);
}

// Runs REPEATS on a thread and calls `interrupt` from inside its callback once it is streaming.
models::Result interrupted_by(models::Runner& runner, const models::Cancellation& cancel,
                              const std::function<void()>& interrupt) {
  // The callback can run again before the stop is noticed. Without this flag a second call could
  // set a promise twice or assign to a running thread, and both end badly.
  bool done = false;
  return runner.stream(REPEATS, "", "Go on.", cancel, [&](const std::string&) {
    if (!done) interrupt();
    done = true;
  });
}

TEST_F(LocalRunner, CancelFlagUnloadAndShutdownStopAGeneration) {
  models::Cancellation by_flag;
  EXPECT_EQ(interrupted_by(runner_, by_flag, [&] { by_flag.cancel(); }).error(), STOPPED);

  models::Cancellation by_unload;
  // The unload is called from within the generation it stops, so it must return without waiting
  // for that generation to end.
  EXPECT_EQ(interrupted_by(runner_, by_unload, [&] { runner_.unload(REPEATS); }).error(), STOPPED);
  wait_for_loaded(std::nullopt);

  models::Cancellation by_shutdown;
  std::thread quitter;
  // Shutdown gets its own thread, so the callback can return and let the generation reach its
  // stop. Once that thread is joined the model is already gone, with no further wait.
  EXPECT_EQ(interrupted_by(runner_, by_shutdown, [&] { quitter = std::thread([&] { runner_.shutdown(); }); }).error(),
            STOPPED);
  quitter.join();
  EXPECT_EQ(runner_.loaded_id(), std::nullopt);
  // A runner that was shut down stays so and answers later requests as stopped.
  EXPECT_EQ(run(ENDS, "x").error(), STOPPED);
}

TEST_F(LocalRunner, AnAlreadyCancelledRequestDoesNotWaitForTheLock) {
  models::Cancellation first;
  std::promise<void> streaming;
  std::future<models::Result> running =
      std::async(std::launch::async, [&] { return interrupted_by(runner_, first, [&] { streaming.set_value(); }); });
  // From here on the first request is surely generating, so the second one meets a busy runner.
  streaming.get_future().wait();
  models::Cancellation second;
  second.cancel();
  EXPECT_EQ(runner_.stream(ENDS, "", "x", second, [](const std::string&) {}).error(), STOPPED);
  first.cancel();
  // Had the second request waited for its turn, the first would have run on to its output limit
  // and returned that error instead.
  EXPECT_EQ(running.get().error(), STOPPED);
}

// Quitting or stopping while a model file is read ends the read instead of waiting for the whole model.
TEST_F(LocalRunner, AStopWhileTheModelLoadsEndsTheLoad) {
  models::Cancellation cancel;
  // The backend starts right before the load, so the stop arrives while nothing is loaded yet.
  models::Runner runner(
      [&cancel] {
        // The real backend is started and its result passed on, so the only thing that can end
        // this request early is the flag.
        auto started = models::start_backend();
        cancel.cancel();
        return started;
      },
      1);
  EXPECT_EQ(runner.stream(SLOW, "", "x", cancel, [](const std::string&) {}).error(), STOPPED);
  EXPECT_EQ(runner.loaded_id(), std::nullopt);
}

TEST_F(LocalRunner, CancellingInterruptsALongPromptDecode) {
  // SLOW ends its answer at once, so nearly all of the work after loading is decoding these 2000
  // prompt tokens.
  const std::string prompt(2000, 'a');
  const auto started = std::chrono::steady_clock::now();
  // Measures an uninterrupted run, including the load, as the yardstick for the delays and limits
  // below.
  ASSERT_TRUE(run(SLOW, prompt));
  const auto whole = std::chrono::steady_clock::now() - started;

  using Interrupt = void (*)(models::Runner&, models::Cancellation&);
  const Interrupt by_flag = [](models::Runner&, models::Cancellation& c) { c.cancel(); };
  const Interrupt by_unload = [](models::Runner& r, models::Cancellation&) { r.unload(SLOW); };
  // The order matters: after a shutdown the runner refuses requests, so a later case would pass
  // without decoding anything.
  const Interrupt by_shutdown = [](models::Runner& r, models::Cancellation&) { r.shutdown(); };  // last
  for (Interrupt interrupt : {by_flag, by_unload, by_shutdown}) {
    models::Cancellation cancel;
    const auto begun = std::chrono::steady_clock::now();
    std::thread canceller([&] {
      // The delay scales with the measured time, to land early in the work on fast and slow
      // machines alike.
      std::this_thread::sleep_for(whole / 10);
      interrupt(runner_, cancel);
    });
    auto result = runner_.stream(SLOW, "", prompt, cancel, [](const std::string&) {});
    const auto took = std::chrono::steady_clock::now() - begun;
    canceller.join();
    EXPECT_EQ(result.error(), STOPPED);
    // If the whole run took 2 s, the interrupt comes after 0.2 s and the request must be back
    // before 1.5 s.
    EXPECT_LT(took, whole * 3 / 4) << "the decode ran to its end";
  }
}

TEST(LocalRunnerStart, AStartUpErrorIsRepeatedForEveryRequestWithoutARetry) {
  int starts = 0;
  models::Runner runner([&starts]() -> std::expected<void, std::string> {
    ++starts;
    return std::unexpected("no compute device was found");
  });
  for (int i = 0; i < 2; ++i) {
    models::Cancellation cancel;
    // The catalogue model need not be installed, since the start-up error comes before its file is
    // needed.
    auto result = runner.stream(models::MODELS[0], "", "x", cancel, [](const std::string&) {});
    EXPECT_EQ(result.error(), "Could not start the local model: no compute device was found");
  }
  // The second request got the stored error; the start function was not called again.
  EXPECT_EQ(starts, 1);
}

// llama.cpp is opened when a model first runs; a library that is missing, or is not llama.cpp, fails the request
// with the reason and never the program.
TEST(LocalRunnerStart, ALlamaLibraryThatDoesNotOpenFailsTheRequestWithItsReason) {
  // The first name cannot be opened at all. The second is zlib, which opens but lacks the
  // llama.cpp functions.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"libllama-missing.so",
       "Could not start the local model: llama.cpp did not load: libllama-missing.so: cannot "
       "open shared object file: No such file or directory"},
      {"libz.so.1", "Could not start the local model: llama.cpp did not load: libz.so.1 has no llama_backend_init"},
  };
  for (const auto& [file, error] : cases) {
    // A new runner for each library, because a runner keeps its first start-up error.
    models::Runner runner([file] { return models::start_backend_from(file); });
    models::Cancellation cancel;
    auto result = runner.stream(models::MODELS[0], "", "x", cancel, [](const std::string&) {});
    EXPECT_EQ(result.error(), error) << file;
  }
}

}  // namespace
