/*
 * Checks that a compiled pattern matches anywhere in UTF-8 text unless it is anchored, and that a
 * malformed pattern comes back as an error value instead of a usable regex.
 */
#include "base/regex.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(Regex, SearchesUtf8TextAnywhere) {
  const Regex letters = *Regex::compile("\\p{L}+:$");
  EXPECT_TRUE(letters.search("x = \xC3\xA9t\xC3\xA9:"));  // "été:"
  EXPECT_FALSE(letters.search("x = 12:"));
  EXPECT_TRUE(Regex::compile("^a").value().search("abc"));
  EXPECT_FALSE(Regex::compile("^b").value().search("abc"));
  EXPECT_FALSE(Regex::compile("x").value().search(""));
}

TEST(Regex, AnInvalidPatternIsAnError) {
  const auto compiled = Regex::compile("(unclosed");
  ASSERT_FALSE(compiled);
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(compiled.error().rfind("The regular expression \"(unclosed\" is not valid: ", 0), 0u) << compiled.error();
}

}  // namespace
}  // namespace base
