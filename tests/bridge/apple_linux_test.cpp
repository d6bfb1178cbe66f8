/*
 * Pins down how the system model functions behave on Linux: both the query and the generation
 * return a string that the caller must free, and a generation reports failure through its flag
 * without ever calling back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bridge/keldo_bridge.h"

namespace {

TEST(SystemModelBridge, AnswersUnavailableAndFailsEveryGenerationWithoutCallingBack) {
  char* reason = keldo_apple_unavailable();
  ASSERT_NE(reason, nullptr);
  // Copied before the free, because the generation's answer is compared with it later.
  const std::string sentence = reason;
  std::free(reason);
  EXPECT_EQ(sentence, "The system's on-device model is not available on Linux.");

  bool failed = false;
  int calls = 0;
  char* result = keldo_apple_stream(
      7, "instructions", "prompt", &calls,
      [](const char*, void* context) {
        ++*static_cast<int*>(context);
        return true;
      },
      false, &failed);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(std::string(result), sentence);
  std::free(result);
  EXPECT_TRUE(failed);
  EXPECT_EQ(calls, 0);
  keldo_apple_cancel(7);  // nothing registered: no effect
}

}  // namespace
