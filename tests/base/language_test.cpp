/*
 * Checks how a language configuration decides on indentation and bracket pairs, and how a registry
 * looks one up by name. The configuration tests start from the defaults and change one setting, so
 * a failure points at the rule that setting controls. The registry tests then cover name lookup,
 * sharing between copies, and the global instance held by an app.
 */
#include "base/input/editor/language.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/test_platform/test_app_context.h"

namespace base::input::language {
namespace {

using language_config::BracketPair;
using language_config::ClosingPair;
using language_config::IndentationRules;

TEST(LanguageConfig, OpensIndentByBracketsByDefault) {
  const LanguageConfig config = LanguageConfig::defaults();
  struct Case {
    const char* line;
    bool opens;
  };
  // Trailing blanks, including the three-byte ideographic space, do not hide an opening bracket at
  // the end, while "call()" ends in a closing one and opens nothing.
  const std::vector<Case> cases = {
      {"if (x) {", true},       {"list = [", true}, {"call(", true}, {"f( \t", true},
      {"g(\xE3\x80\x80", true}, {"call()", false},  {"", false},     {"x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(config.opens_indent(c.line), c.opens) << c.line;
  EXPECT_FALSE(config.closes_indent("}"));
  EXPECT_EQ(config.autoclose_before.view(), ";:.,=}])>");
}

TEST(LanguageConfig, IndentationRulesReplaceTheBrackets) {
  LanguageConfig config = LanguageConfig::defaults();
  // Once set, these patterns alone decide: "def f():" matches the colon, and "x = {" opens nothing
  // although the bracket list is unchanged.
  config.indentation_rules = IndentationRules{*Regex::compile(":\\s*$"), *Regex::compile("^\\s*(end|\\})")};
  EXPECT_TRUE(config.opens_indent("def f():"));
  EXPECT_FALSE(config.opens_indent("x = {"));
  EXPECT_TRUE(config.closes_indent("  }"));
  EXPECT_FALSE(config.closes_indent("x"));
}

TEST(LanguageConfig, ClosingPairs) {
  LanguageConfig config = LanguageConfig::defaults();
  const std::vector<ClosingPair> pairs = config.closing_pairs();
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_EQ(pairs[0], (ClosingPair{"(", ")", {1, 2}}));
  EXPECT_EQ(pairs[2], (ClosingPair{"{", "}", {1, 2}}));
  EXPECT_EQ(pairs[3], (ClosingPair{"\"", "\"", {1, 2}}));
  EXPECT_EQ(pairs[4], (ClosingPair{"'", "'", {1, 2}}));

  // Without an explicit list the pairs are derived from the brackets, and their third field is
  // empty.
  config.auto_closing_pairs.reset();
  config.brackets = {BracketPair{"<", ">"}};
  EXPECT_EQ(config.closing_pairs(), (std::vector<ClosingPair>{{"<", ">", {}}}));
}

TEST(Languages, ResolutionPrefersTheLastRegistrationOfACanonicalName) {
  Languages languages;
  // Both configurations have equal contents, so only pointer identity can tell which registration
  // won.
  auto first = std::make_shared<const LanguageConfig>();
  auto second = std::make_shared<const LanguageConfig>();
  languages.settings().languages.push_back({"Markdown", first});
  languages.settings().languages.push_back({"markDOWN", second});
  EXPECT_EQ(languages.settings().resolve("MARKDOWN"), second);

  const std::shared_ptr<const LanguageConfig> fallback = languages.settings().resolve("rust");
  EXPECT_EQ(fallback, languages.settings().resolve(""));  // one default configuration for every other name
  EXPECT_EQ(fallback->brackets.size(), 3u);

  const Languages copy = languages;
  EXPECT_TRUE(copy.shares_with(languages));
  EXPECT_FALSE(Languages().shares_with(languages));
}

TEST(Languages, TheGlobalRegistryIsCreatedOnceAndShared) {
  ui::TestAppContext cx;
  EXPECT_FALSE(cx.app().has_global<Languages>());
  const Languages first = Languages::global(cx.app());
  EXPECT_TRUE(cx.app().has_global<Languages>());
  EXPECT_TRUE(Languages::global(cx.app()).shares_with(first));
}

}  // namespace
}  // namespace base::input::language
