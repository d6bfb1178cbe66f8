#include "src/models/apple.h"

#include <gtest/gtest.h>

namespace {

// On Linux the bridge has no system model: it gives its reason, and a generation fails with it at once. (The
// application's side against a working bridge is tested in tests/system_model.)
TEST(AppleOnLinux, TheSystemModelIsNeverAvailable) {
  const auto reason = models::system_model_unavailable();
  ASSERT_TRUE(reason);
  EXPECT_EQ(*reason, "The system's on-device model is not available on Linux.");
  models::Cancellation cancellation;
  bool called = false;
  auto answer = models::system_model_stream(
      "I", "P", cancellation, [&](const std::string&) { called = true; }, false);
  EXPECT_EQ(answer.error(), *reason);
  EXPECT_FALSE(called);
}

}  // namespace
