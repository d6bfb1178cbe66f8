/*
 * Feeds JSON schemas to to_grammar and checks the exact grammar text it returns, or that it
 * returns an error. The first test compares whole grammars byte for byte, so rule order, spacing
 * and the closing newline all count as part of the contract. The second runs schemas that must be
 * refused and looks only at the failure, not at its message.
 */
#include "lib/json/schema_grammar.h"

#include <gtest/gtest.h>

namespace {

using json_schema::to_grammar;

// Expected after the root rule when a schema admits free strings. The enum case below spells out
// its literals and so expects no such tail.
const std::string STRING_RULES =
    "string ::= \"\\\"\" char* \"\\\"\"\n"
    "char ::= [^\"\\\\\\x7F\\x00-\\x1F] | \"\\\\\" ([\"\\\\/bfnrt] | \"u\" [0-9a-fA-F]{4})\n";

TEST(SchemaGrammar, WritesCompactJsonRulesInPropertyOrder) {
  struct Case {
    std::string schema;
    std::string grammar;
  };
  // An integer is a non-zero digit plus {0,15}, hence at most 16 digits; "minimum":1 drops both
  // the sign and the lone zero. Array bounds count the items after the first: maxItems 3 becomes
  // {0,2} inside an optional group, minItems 2 becomes {1,} with no group, since an empty array is
  // then not allowed.
  const std::vector<Case> cases{
      {R"({"type":"object","required":["b","a"],"properties":{"b":{"type":"boolean"},"a":{"type":"integer"}}})",
       "root-b ::= (\"true\" | \"false\")\n"
       "root-a ::= (\"-\"? (\"0\" | [1-9] [0-9]{0,15}))\n"
       "root ::= \"{\" \"\\\"b\\\"\" \":\" root-b \",\" \"\\\"a\\\"\" \":\" root-a \"}\"\n"},
      {R"({"type":"array","maxItems":3,"items":{"type":"string"}})",
       "root-item ::= string\n"
       "root ::= \"[\" (root-item (\",\" root-item){0,2})? \"]\"\n" +
           STRING_RULES},
      {R"({"type":"array","minItems":2,"items":{"type":"integer","minimum":1}})",
       "root-item ::= ([1-9] [0-9]{0,15})\n"
       "root ::= \"[\" root-item (\",\" root-item){1,} \"]\"\n"},
      {R"({"type":"string","enum":["a\"b","word-choice"],"description":"kinds"})",
       "root ::= (\"\\\"a\\\\\\\"b\\\"\" | \"\\\"word-choice\\\"\")\n"},
      {R"({"type":"object","additionalProperties":false,"properties":{}})", "root ::= \"{\" \"}\"\n"},
  };
  for (const auto& c : cases) {
    auto grammar = to_grammar(c.schema);
    // Must stop the test here, because the next line dereferences the result.
    ASSERT_TRUE(grammar) << c.schema << ": " << grammar.error();
    EXPECT_EQ(*grammar, c.grammar) << c.schema;
  }
}

TEST(SchemaGrammar, RefusesWhatItCannotEnforce) {
  // The object with an optional "a" is refused because it lacks "required"; the last bound is 2^64
  // - 1, the largest unsigned 64-bit value.
  for (const char* schema : {
           "not json",
           R"({"type":"number"})",
           R"({"type":"string","pattern":"a+"})",
           R"({"type":"object","properties":{"a":{"type":"string"}}})",
           R"({"type":"integer","minimum":5})",
           R"({"type":"array"})",
           R"({"type":"array","items":{"type":"string"},"minItems":3,"maxItems":2})",
           R"({"enum":[1,2]})",
           // A mistyped keyword is refused, not thrown over or misread.
           R"({"type":1,"maxItems":3,"items":{"type":"i","minimum":1}})",
           R"({"type":"object","properties":[{"type":"string"}],"required":["0"]})",
           R"({"type":"object","properties":{"a":{"type":"string"}},"required":"a"})",
           R"({"type":"array","items":{"type":"string"},"maxItems":18446744073709551615})",
       }) {
    EXPECT_FALSE(to_grammar(schema)) << schema;
  }
}

}  // namespace
