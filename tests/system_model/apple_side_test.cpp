/*
 * Checks the calls of `models` that stream, review and report availability against a scripted
 * bridge standing in for the system model. Each test sets a script, runs a generation and compares
 * the answer or error with the texts the receiver saw. A cancellation has two halves, a flag that
 * refuses the next callback and a bridge call naming the generation, and the tests use them apart
 * and together. The script and the registry of generations are shared by all tests, so each sets
 * its own script and must leave nothing running.
 */
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <set>

#include "bridge/keldo_bridge.h"
#include "src/models/apple.h"
#include "tests/system_model/scripted_bridge.h"

namespace {

using scripted_bridge::Script;

// Records what reaches `on_text` and on which threads, from whichever thread the bridge calls it.
class AppleSide : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(scripted_bridge::running(), 0u) << "every generation leaves the registry"; }

  std::vector<std::string> seen() {
    std::lock_guard guard(lock_);
    return seen_;
  }

  std::mutex lock_;
  std::vector<std::string> seen_;
  // Read without the lock, so only once the generation that fills it has returned.
  std::set<std::thread::id> threads_;
  // Two generations may call this at once from their own threads, hence the lock.
  models::OnText record = [this](const std::string& text) {
    std::lock_guard guard(lock_);
    seen_.push_back(text);
    threads_.insert(std::this_thread::get_id());
  };
};

TEST_F(AppleSide, StreamsEveryTextOnTheBridgesThreadAndAnswersWithTheLast) {
  // The byte 0xFF is never valid in UTF-8, so it must arrive as U+FFFD, the bytes EF BF BD.
  scripted_bridge::set({.snapshots = {"Hel", "Hello \xff"}});
  models::Cancellation cancellation;
  auto answer = models::system_model_stream("Be brief.", "Hi", cancellation, record, false);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, "Hello \xEF\xBF\xBD");
  // Two snapshots give three texts: an opening call with an empty text comes first.
  EXPECT_EQ(seen(), (std::vector<std::string>{"", "Hel", "Hello \xEF\xBF\xBD"}));
  EXPECT_FALSE(threads_.contains(std::this_thread::get_id()));

  const auto calls = scripted_bridge::calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].identifier, cancellation.id());
  EXPECT_EQ(calls[0].instructions, "Be brief.");
  EXPECT_EQ(calls[0].prompt, "Hi");
  EXPECT_FALSE(calls[0].structured);
  EXPECT_EQ(threads_, std::set{calls[0].worker});

  // A stream without a snapshot is an empty answer, not a failure.
  scripted_bridge::set({});
  seen_.clear();
  EXPECT_EQ(models::system_model_stream("I", "P", models::Cancellation(), record, false), "");
  EXPECT_EQ(seen(), std::vector<std::string>{""});
}

TEST_F(AppleSide, AFlagSetBeforeTheTaskIsRegisteredEndsItAtTheOpeningCall) {
  scripted_bridge::set({.snapshots = {"never"}});
  models::Cancellation cancellation;
  cancellation.cancel();
  keldo_apple_cancel(cancellation.id());  // nothing is registered yet: ignored
  // The bridge call above found nothing to cancel, so the flag alone has to stop this one, before
  // even the empty opening text reaches the receiver.
  EXPECT_EQ(models::system_model_stream("I", "P", cancellation, record, false).error(), "Stopped.");
  EXPECT_TRUE(seen().empty());
}

TEST_F(AppleSide, ACallbackThatRefusesStopsTheGenerationMidStream) {
  // The flag set while text streams: the next snapshot's callback returns false.
  scripted_bridge::set({.snapshots = {"a", "ab", "abc"}});
  models::Cancellation cancellation;
  auto answer = models::system_model_stream(
      "I", "P", cancellation,
      [&](const std::string& text) {
        // Recorded before the flag is set, so "a" is still seen; "ab" is refused before it gets
        // here.
        record(text);
        if (text == "a") cancellation.cancel();
      },
      false);
  EXPECT_EQ(answer.error(), "Stopped.");
  EXPECT_EQ(seen(), (std::vector<std::string>{"", "a"}));

  // A receiver that throws ends it the same way; nothing unwinds into the bridge.
  auto thrown = models::system_model_stream(
      "I", "P", models::Cancellation(),
      [](const std::string& text) {
        // The opening text and "a" pass, and the second snapshot throws.
        if (text == "ab") throw std::runtime_error("full");
      },
      false);
  EXPECT_EQ(thrown.error(), "Stopped.");
}

TEST_F(AppleSide, CancellingInterruptsOnlyTheGenerationItNames) {
  scripted_bridge::set({.snapshots = {"draft"}, .compute_until_cancelled = true});
  models::Cancellation first, second;
  // Each call blocks until its answer, so both need a thread of their own; a deferred task would
  // start only at `get`, after the wait for two computing generations.
  auto one =
      std::async(std::launch::async, [&] { return models::system_model_stream("I", "1", first, record, false); });
  auto two =
      std::async(std::launch::async, [&] { return models::system_model_stream("I", "2", second, record, false); });
  ASSERT_TRUE(scripted_bridge::wait_computing(2));
  EXPECT_EQ(scripted_bridge::running(), 2u);
  keldo_apple_cancel(first.id() + second.id() + 1000);  // an unknown identifier does nothing
  first.cancel();
  keldo_apple_cancel(first.id());
  EXPECT_EQ(one.get().error(), "Stopped.");
  // Still unfinished after 50 ms, so cancelling the first left the second alone. It computes until
  // cancelled, and the `get` below relies on the bridge call before it.
  EXPECT_EQ(two.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  keldo_apple_cancel(second.id());  // without the flag: the bridge's own cancellation
  EXPECT_EQ(two.get().error(), "Stopped.");
  keldo_apple_cancel(first.id());  // finished: ignored
}

TEST_F(AppleSide, StructuredReviewsAnswerJsonAndSeeOnlyTheOpeningCall) {
  const std::string json =
      R"({"issues":[{"blockId":"0","quote":"q","occurrence":1,"category":"grammar","reason":"r"}]})";
  scripted_bridge::set({.snapshots = {"ignored"}, .review = json});
  EXPECT_EQ(models::system_model_stream("Review.", "Blocks", models::Cancellation(), record, true), json);
  // The scripted snapshot never reaches the receiver; only the empty opening text does.
  EXPECT_EQ(seen(), std::vector<std::string>{""});
  EXPECT_TRUE(scripted_bridge::calls().at(0).structured);
  EXPECT_EQ(models::system_model_review("Review.", "Blocks", models::Cancellation()), json);

  // An answer that arrives after a cancellation request is dropped.
  scripted_bridge::set({.review = json, .compute_until_cancelled = true});
  // The script holds a valid review, so "Stopped." shows that the answer was discarded, not that
  // there was none.
  models::Cancellation cancellation;
  auto review =
      std::async(std::launch::async, [&] { return models::system_model_review("Review.", "Blocks", cancellation); });
  ASSERT_TRUE(scripted_bridge::wait_computing(1));
  cancellation.cancel();
  keldo_apple_cancel(cancellation.id());
  EXPECT_EQ(review.get().error(), "Stopped.");
}

TEST_F(AppleSide, FailuresAndNulBytesAreErrors) {
  // A snapshot streams before the failure, yet the result is the error and not the partial text.
  scripted_bridge::set({.snapshots = {"part"}, .error = "busy"});
  EXPECT_EQ(models::system_model_stream("I", "P", models::Cancellation(), record, false).error(),
            "Apple's on-device model failed: busy");

  scripted_bridge::set({});
  // The explicit length keeps what follows the NUL: 12 bytes, the NUL at position 12 counted from
  // zero, and 5 more make 18.
  const std::string with_nul("twelve bytes\0after", 18);
  EXPECT_EQ(models::system_model_stream("I", with_nul, models::Cancellation(), record, false).error(),
            "nul byte found in provided data at position: 12");
  // The prompt and the instructions are each checked, with the same message.
  EXPECT_EQ(models::system_model_stream(with_nul, "P", models::Cancellation(), record, false).error(),
            "nul byte found in provided data at position: 12");
  EXPECT_TRUE(scripted_bridge::calls().empty()) << "the bridge is not called";
}

TEST_F(AppleSide, AvailabilityComesFromTheBridge) {
  scripted_bridge::set({});
  // No value means the model is available; otherwise the bridge's reason comes through word for
  // word.
  EXPECT_EQ(models::system_model_unavailable(), std::nullopt);
  scripted_bridge::set({.unavailable = "Apple's on-device model is unavailable: busy."});
  EXPECT_EQ(models::system_model_unavailable(), "Apple's on-device model is unavailable: busy.");
}

}  // namespace
