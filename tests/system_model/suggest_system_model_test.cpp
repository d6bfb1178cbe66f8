/*
 * Runs rewrite::suggest against the scripted bridge and compares three things: the texts streamed
 * for display, the final text or error, and the call the bridge logged. Each test sets its script
 * first, which also empties the call log, and then goes through the fixture's run(), which records
 * each streamed text in seen_.
 */
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <nlohmann/json.hpp>

#include "bridge/keldo_bridge.h"
#include "src/editing/request.h"
#include "src/rewrite/suggest.h"
#include "tests/system_model/scripted_bridge.h"

namespace {

using editing::EditKind;
using editing::Request;

Request polish(std::string_view text) {
  return {EditKind::Polish, text, {{"document", text}, {"prompt", ""}}, nullptr, {}};
}

class SuggestOnSystemModel : public ::testing::Test {
 protected:
  std::expected<rewrite::Suggested, std::string> run(const Request& request, models::Cancellation& cancellation,
                                                     const std::function<void(std::string_view)>& also = {}) {
    return rewrite::suggest(request, cancellation, [&](std::string_view text) {
      // The scripted bridge makes its callbacks on a worker thread, hence the lock. `also` runs
      // while it is held and must not take lock_ itself.
      std::lock_guard guard(lock_);
      seen_.emplace_back(text);
      if (also) also(text);
    });
  }

  std::mutex lock_;
  std::vector<std::string> seen_;
};

TEST_F(SuggestOnSystemModel, StreamsTheDisplayTextAndValidatesTheAnswer) {
  scripted_bridge::set({.snapshots = {"\"", "\"Hi", "\"Hi world.\""}});
  const Request request = polish("  Hello world.");
  models::Cancellation cancellation;
  const auto suggested = run(request, cancellation);
  ASSERT_TRUE(suggested) << suggested.error();
  // The scripted answer is quoted and lacks the two leading spaces; the result has lost the quotes
  // and has the document's spaces back.
  EXPECT_EQ(suggested->text, "  Hi world.");
  // Four texts for four callbacks: the opening empty text and the lone quote both show as "", then
  // the opening quote is dropped from "Hi, and both quotes from the whole answer.
  EXPECT_EQ(seen_, (std::vector<std::string>{"", "", "Hi", "Hi world."}));
  const auto calls = scripted_bridge::calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].instructions, request.instructions());
  EXPECT_EQ(calls[0].prompt, request.prompt());
  EXPECT_FALSE(calls[0].structured);
}

TEST_F(SuggestOnSystemModel, TheWritingCheckAsksForTheStructuredReview) {
  const std::string json = R"({"issues":[]})";
  scripted_bridge::set({.snapshots = {"ignored"}, .review = json});
  const Request request(EditKind::CheckWriting, "",
                        nlohmann::ordered_json{{"contextBlocks", nlohmann::ordered_json::array()}}, nullptr, {});
  models::Cancellation cancellation;
  const auto suggested = run(request, cancellation);
  ASSERT_TRUE(suggested) << suggested.error();
  EXPECT_EQ(suggested->text, json);
  // The bridge still makes its opening call with the empty text in structured mode, yet nothing
  // may reach the display.
  EXPECT_TRUE(seen_.empty());
  EXPECT_TRUE(scripted_bridge::calls().at(0).structured);
}

TEST_F(SuggestOnSystemModel, AnUnavailableModelGivesItsReasonWithoutAGeneration) {
  scripted_bridge::set({.unavailable = "This Mac can't run Apple's on-device model."});
  models::Cancellation cancellation;
  EXPECT_EQ(run(polish("Hello."), cancellation).error(),
            "This Mac can't run Apple's on-device model. Pick another model in Settings \u2192 Editing model.");
  EXPECT_TRUE(scripted_bridge::calls().empty());
}

TEST_F(SuggestOnSystemModel, CancellingStopsEvenAnAnswerThatArrived) {
  // The flag is set while the last text streams: the bridge still answers, the request does not.
  scripted_bridge::set({.snapshots = {"Hi", "Hi world."}});
  models::Cancellation late;
  EXPECT_EQ(run(polish("Hello world."), late,
                [&](std::string_view text) {
                  if (text == "Hi world.") late.cancel();
                })
                .error(),
            "Stopped.");

  // Interrupted while the model computes.
  scripted_bridge::set({.snapshots = {"Hi"}, .compute_until_cancelled = true});
  models::Cancellation cancellation;
  // run() blocks until the generation ends, so it needs a thread of its own while this one
  // cancels.
  auto running = std::async(std::launch::async, [&] { return run(polish("Hello world."), cancellation); });
  // Makes sure the cancellation lands while the model computes, after the snapshot "Hi" was
  // delivered.
  ASSERT_TRUE(scripted_bridge::wait_computing(1));
  cancellation.cancel();
  // Wakes the worker from its wait. The generation is looked up by identifier, so this relies on
  // suggest having passed cancellation.id() to the bridge.
  keldo_apple_cancel(cancellation.id());
  EXPECT_EQ(running.get().error(), "Stopped.");
}

}  // namespace
