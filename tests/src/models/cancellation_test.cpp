/*
 * Cancelling one Cancellation makes its own check fail with "Stopped." and leaves another
 * untouched; a later one has a larger id.
 */
#include "src/models/cancellation.h"

#include <gtest/gtest.h>

namespace {

TEST(Cancellation, ChecksSayStoppedOnceCancelledAndIdentifiersNeverRepeat) {
  models::Cancellation first, second;
  EXPECT_LT(first.id(), second.id());
  EXPECT_TRUE(first.check());
  first.cancel();
  ASSERT_FALSE(first.check());
  EXPECT_EQ(first.check().error(), "Stopped.");
  EXPECT_TRUE(second.check());
}

}  // namespace
