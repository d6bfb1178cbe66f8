#include "src/models/apple.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// A scripted bridge: streams its texts through the callback on a thread of its own, like the system's, then
// answers with the last one or with the sentence it was given.
struct Script {
  std::vector<std::string> texts;
  std::optional<std::string> failure;
  int calls = 0;
  uint64_t identifier = 0;
  bool structured = false;
};
Script script;

char* scripted_unavailable() { return nullptr; }

char* scripted_stream(uint64_t identifier, const char*, const char*, void* context, keldo_apple_text_callback callback,
                      bool structured, bool* failed) {
  ++script.calls;
  script.identifier = identifier;
  script.structured = structured;
  bool stopped = false;
  std::thread([&] {
    for (const auto& text : script.texts) {
      if (!callback(text.c_str(), context)) {
        stopped = true;
        return;
      }
    }
  }).join();
  *failed = stopped || script.failure.has_value();
  return strdup(stopped                ? "Stopped."
                : script.failure       ? script.failure->c_str()
                : script.texts.empty() ? ""
                                       : script.texts.back().c_str());
}

void scripted_cancel(uint64_t) {}

const apple::Bridge SCRIPTED{scripted_unavailable, scripted_stream, scripted_cancel};

class AppleSide : public ::testing::Test {
 protected:
  void SetUp() override { script = {}; }
  std::vector<std::string> seen;
  apple::imp::OnText record = [this](const std::string& text) { seen.push_back(text); };
};

TEST_F(AppleSide, StreamsEveryTextAndAnswersWithTheLast) {
  script.texts = {"", "Hel", "Hello \xff"};
  rewrite::Cancellation cancellation;
  auto answer = apple::imp::stream("Be brief.", "Hi", cancellation, record, false, SCRIPTED);
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, "Hello \xEF\xBF\xBD");
  EXPECT_EQ(seen, (std::vector<std::string>{"", "Hel", "Hello \xEF\xBF\xBD"}));
  EXPECT_EQ(script.identifier, cancellation.id());
  EXPECT_FALSE(script.structured);
}

TEST_F(AppleSide, FailuresCancellationAndNulBytesAreErrors) {
  rewrite::Cancellation cancellation;
  script.failure = "Apple's on-device model failed: busy";
  EXPECT_EQ(apple::review("Review.", "Text", cancellation, SCRIPTED).error(), "Apple's on-device model failed: busy");
  EXPECT_TRUE(script.structured);

  script = {};
  script.texts = {"", "partial"};
  cancellation.cancel();
  EXPECT_EQ(apple::imp::stream("I", "P", cancellation, record, false, SCRIPTED).error(), "Stopped.");
  EXPECT_TRUE(seen.empty()) << "a cancelled call's callback never reaches on_text";

  script = {};
  rewrite::Cancellation fresh;
  const std::string with_nul("twelve bytes\0after", 18);
  EXPECT_EQ(apple::imp::stream("I", with_nul, fresh, record, false, SCRIPTED).error(),
            "nul byte found in provided data at position: 12");
  EXPECT_EQ(apple::imp::stream(with_nul, "P", fresh, record, false, SCRIPTED).error(),
            "nul byte found in provided data at position: 12");
  EXPECT_EQ(script.calls, 0);
}

TEST_F(AppleSide, ASnapshotReceiverThatThrowsStopsTheGeneration) {
  script.texts = {"", "a", "b"};
  rewrite::Cancellation cancellation;
  auto answer = apple::imp::stream(
      "I", "P", cancellation,
      [](const std::string& text) {
        if (text == "a") throw std::runtime_error("full");
      },
      false, SCRIPTED);
  EXPECT_EQ(answer.error(), "Stopped.");
}

TEST(AppleOnLinux, TheSystemModelIsNeverAvailable) {
  const auto reason = apple::unavailable();
  ASSERT_TRUE(reason);
  EXPECT_EQ(*reason, "Apple's on-device model needs macOS 26 or later.");
  rewrite::Cancellation cancellation;
  bool called = false;
  auto answer = apple::imp::stream(
      "I", "P", cancellation, [&](const std::string&) { called = true; }, false);
  EXPECT_EQ(answer.error(), *reason);
  EXPECT_FALSE(called);
  EXPECT_EQ(apple::unavailable(SCRIPTED), std::nullopt);
}

}  // namespace
